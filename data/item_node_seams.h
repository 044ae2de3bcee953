#pragma once
// Entry points for tests and fuzz targets, which the game does not call.
#include "data/item_node.h"

void item_node_to_image(const ItemNode& node, std::span<std::uint8_t, item_node_image_size> out);
// The next field becomes null: lists are rebuilt, never restored from pointers.
void item_node_from_image(std::span<const std::uint8_t, item_node_image_size> in, ItemNode& node);
