// The 3D device: start-up states, viewport, texture binding and the face counter.
#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

#include "g3d/dderr_names.h"
#include "g3d/grp3d_device.h"
#include "gfx2d/pixel_format.h"
#include "platform/display_seams.h"
#include "platform/message_box.h"
#include "platform/message_box_seams.h"
#include "tests/fixtures/temp_folder.h"
#include "tests/g3d/renderer_fixture.h"

namespace {

using platform::raster::Primitive;
using platform::raster::ScreenVertex;

TEST_F(RendererTest, DefaultStatesAfterInit) {
  struct Case {
    G3dRenderState state;
    std::uint32_t value;
  };
  // The device defaults; the renderer's mode 6 then turns filtering and Gouraud shading on.
  const Case cases[] = {{RS_TEXTUREPERSPECTIVE, 1}, {RS_ZENABLE, 1},    {RS_ZWRITEENABLE, 1},
                        {RS_ZFUNC, 4},              {RS_CULLMODE, 3},   {RS_FILLMODE, 3},
                        {RS_SHADEMODE, 2},          {RS_TEXTUREMAG, 2}, {RS_ALPHATESTENABLE, 1}};
  for (const Case& c : cases) EXPECT_EQ(d3d_device.render_state(c.state), c.value) << c.state;
  G3dViewport2 vp;
  d3d_device.get_view_port(&vp);
  EXPECT_EQ(vp.size, 44u);
  EXPECT_EQ(vp.width, std::uint32_t(width));
  EXPECT_EQ(vp.clip_height, float(height));
  EXPECT_EQ(vp.max_z, 1.0f);
  EXPECT_EQ(d3d_device.texture_mask(1), 0x07E0u);
  EXPECT_EQ(d3d_device.default_texture().width, 32u);
  EXPECT_EQ(d3d_device.default_texture().surface[0], 0xFFFF);
}

TEST_F(RendererTest, ViewportRefusesEmptySizes) {
  EXPECT_EQ(d3d_device.set_view_port(0, 0, 0, 10), 0);
  EXPECT_EQ(d3d_device.set_view_port(0, 0, 10, -1), 0);
  G3dViewport2 vp;
  d3d_device.get_view_port(&vp);
  EXPECT_EQ(vp.width, std::uint32_t(width));
  EXPECT_EQ(d3d_device.set_view_port(10, 20, 30, 40), 1);
  d3d_device.get_view_port(&vp);
  EXPECT_EQ(vp.x, 10u);
  EXPECT_EQ(vp.height, 40u);
}

TEST_F(RendererTest, FacesAreCountedByPrimitiveType) {
  struct Case {
    Primitive type;
    int count;
    std::uint32_t faces;
  };
  const Case cases[] = {{Primitive::LineList, 2, 0},     {Primitive::LineStrip, 4, 0},
                        {Primitive::TriangleFan, 4, 2},  {Primitive::TriangleList, 6, 2},
                        {Primitive::TriangleList, 7, 2}, {Primitive::TriangleFan, 1, 0}};
  std::vector<ScreenVertex> v(8, ScreenVertex{10, 10, 0.5f, 1, 0xFFFFFFFF, 0xFF000000, 0, 0});
  for (const Case& c : cases) {
    g3d_faces_drawn = 0;
    d3d_device.draw_primitive(c.type, g3d_vertex_format, v.data(), c.count, draw_wait);
    EXPECT_EQ(g3d_faces_drawn, c.faces) << int(c.type) << " " << c.count;
  }
  const std::uint16_t idx[9] = {0, 1, 2, 3, 4, 5, 6, 7, 0};
  g3d_faces_drawn = 0;
  d3d_device.draw_indexed_primitive(Primitive::TriangleList, g3d_vertex_format, v.data(), 8, idx, 9, draw_wait);
  EXPECT_EQ(g3d_faces_drawn, 3u);
}

TEST_F(RendererTest, NullTextureDrawsVertexColoursAndKeyFollowsTheTexture) {
  G3dTexture keyed{};
  ASSERT_EQ(d3d_device.create_texture_buffer(&keyed, 4, 4, 16, 0x1111, 1), 1);
  EXPECT_EQ(keyed.surface[5], 0x1111);  // filled with the key
  d3d_device.set_texture(&keyed, 0);
  EXPECT_EQ(d3d_device.render_state(RS_COLORKEYENABLE), 1u);
  d3d_device.set_texture(nullptr, 0);
  EXPECT_EQ(d3d_device.render_state(RS_COLORKEYENABLE), 0u);
  const ScreenVertex quad[4] = {{0, 0, 0.5f, 1, 0xFFF80000, 0xFF000000, 0, 0},
                                {8, 0, 0.5f, 1, 0xFFF80000, 0xFF000000, 0, 0},
                                {8, 8, 0.5f, 1, 0xFFF80000, 0xFF000000, 0, 0},
                                {0, 8, 0.5f, 1, 0xFFF80000, 0xFF000000, 0, 0}};
  d3d_device.draw_primitive(Primitive::TriangleFan, g3d_vertex_format, quad, 4, draw_wait);
  EXPECT_EQ(at(3, 3), 0xF800);
  d3d_device.release_texture(&keyed);
  EXPECT_EQ(keyed.texture, nullptr);
  d3d_device.release_texture(&keyed);  // twice is harmless
}

// "GRP3dput::create_mipmap_buffer(..) 建立 mipmap 失敗", then the error's name; neither in the log.
const char* const mipmap_failed = "GRP3dput::create_mipmap_buffer(..) \xab\xd8\xa5\xdf mipmap \xa5\xa2\xb1\xd1";

TEST_F(RendererTest, TextureOfUnsupportedDepthFailsWithItsMessage) {
  const fixtures::TempFolder dir(true);  // where debug.txt would be written
  platform::clear_recorded_boxes();
  G3dTexture t{};
  EXPECT_EQ(d3d_device.create_texture_buffer(&t, 4, 4, 8, 0, 0), 0);
  EXPECT_EQ(d3d_device.create_texture_buffer(&t, 0, 4, 16, 0, 0), 0);
  const auto& boxes = platform::recorded_boxes();
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_EQ(boxes[0].caption, "\xbf\xf9\xbb\x7e");
  EXPECT_EQ(boxes[0].text, mipmap_failed);
  EXPECT_EQ(boxes[1].text, "DDERR_INVALIDPIXELFORMAT");
  EXPECT_EQ(boxes[2].text, mipmap_failed);
  EXPECT_EQ(boxes[3].text, "DDERR_INVALIDPARAMS");
  EXPECT_EQ(dir.read("debug.txt").find("mipmap"), std::string::npos);
}

// Each named error in its box, trailing blanks kept; an error without a name shows nothing.
TEST(DdErrorNames, EachNameAsShown) {
  setenv("QORV_BACKEND", "headless", 1);
  platform::clear_recorded_boxes();
  const std::pair<DdError, const char*> cases[] = {
      {DdError::OutOfMemory, "DDERR_OUTOFMEMORY "},
      {DdError::InvalidParams, "DDERR_INVALIDPARAMS"},
      {DdError::IncompatiblePrimary, "DDERR_INCOMPATIBLEPRIMARY"},
      {DdError::InvalidCaps, "DDERR_INVALIDCAPS"},
      {DdError::InvalidObject, "DDERR_INVALIDOBJECT"},
      {DdError::InvalidPixelFormat, "DDERR_INVALIDPIXELFORMAT"},
      {DdError::NoAlphaHw, "DDERR_NOALPHAHW"},
      {DdError::NoCooperativeLevelSet, "DDERR_NOCOOPERATIVELEVELSET"},
      {DdError::NoExclusiveMode, "DDERR_NOEXCLUSIVEMODE "},
      {DdError::NoFlipHw, "DDERR_NOFLIPHW "},
      {DdError::NoOverlayHw, "DDERR_NOOVERLAYHW "},
      {DdError::NoZBufferHw, "DDERR_NOZBUFFERHW "},
      {DdError::OutOfVideoMemory, "DDERR_OUTOFVIDEOMEMORY "},
      {DdError::NoDirectDrawHw, "DDERR_NODIRECTDRAWHW"},
      {DdError::PrimarySurfaceAlreadyExists, "DDERR_PRIMARYSURFACEALREADYEXISTS "},
      {DdError::NoEmulation, "DDERR_NOEMULATION "},
      {DdError::UnsupportedMode, "DDERR_UNSUPPORTEDMODE "},
      {DdError::NoMipmapHw, "DDERR_NOMIPMAPHW "},
  };
  for (const auto& [code, name] : cases) {
    platform::clear_recorded_boxes();
    show_dderr_name(code);
    ASSERT_EQ(platform::recorded_boxes().size(), 1u) << name;
    EXPECT_EQ(platform::recorded_boxes()[0].text, name);
    EXPECT_EQ(platform::recorded_boxes()[0].caption, "\xbf\xf9\xbb\x7e");
  }
  platform::clear_recorded_boxes();
  show_dderr_name(DdError::Other);
  EXPECT_TRUE(platform::recorded_boxes().empty());
}

TEST(DeviceInit, FailsWhenTheDisplayCannotBeSetUp) {
  setenv("QORV_BACKEND", "headless", 1);
  platform::reset_display_config();
  platform::clear_recorded_boxes();
  GRP3Ddraw device;
  // No display mode of this size: the display fails and so does the device, with its message.
  EXPECT_EQ(device.init(nullptr, &display_device, 0, DDRAW_WINDOWED, 2, 123, 45, 16), 0);
  ASSERT_FALSE(platform::recorded_boxes().empty());
  EXPECT_EQ(platform::recorded_boxes().back().text, "GRP3Ddraw::chose_Ddraw_driver\xa5\xa2\xb1\xd1");
  device.release();
  display_device.release();
}

// On a display laid out 555, pictures the 2D blitter converts for a texture come out 565 and
// those for the screen in the display's own layout.
TEST(DeviceInit, TexturesTake565WhateverTheScreensLayout) {
  setenv("QORV_BACKEND", "headless", 1);
  platform::reset_display_config();
  platform::display_config().modes.push_back({160, 120, 16});
  platform::display_config().masks = platform::masks_rgb555;
  platform::Window* window = platform::create_window({"QORV", platform::default_window_proc}, "QORV", 160, 120);
  ASSERT_EQ(d3d_device.init(window, &display_device, 0, DDRAW_WINDOWED, 2, 160, 120, 16), 1);
  const struct {
    int which;
    std::uint16_t red;
  } cases[] = {{0, 0x7C00}, {2, 0xF800}};  // left as the device's init leaves it
  for (const auto& c : cases) {
    d3d_device.select_blit_format(c.which);
    std::uint16_t pixel = 0x7C00;  // full red, 555
    rgb555_to_screen(&pixel, 1);
    EXPECT_EQ(pixel, c.red) << c.which;
  }
  d3d_device.release();
  display_device.release();
  platform::free_window(window);
  platform::reset_display_config();
}

// A size of nothing is a bad parameter; a size the device cannot hold (one row of 20000) is
// reported as a lack of memory.
TEST_F(RendererTest, DepthBufferFailureIsReported) {
  const struct Case {
    int width, height;
    const char* error;
  } cases[] = {{0, 0, "DDERR_INVALIDPARAMS"}, {20000, 1, "DDERR_OUTOFMEMORY "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    platform::clear_recorded_boxes();
    EXPECT_EQ(d3d_device.create_z_buffer(c.width, c.height), 0);
    ASSERT_EQ(platform::recorded_boxes().size(), 2u);
    // "GRP3Ddraw::create_z_buffer(..) 無法建立 surface", then the error's name.
    EXPECT_EQ(platform::recorded_boxes()[0].text, "GRP3Ddraw::create_z_buffer(..) \xb5\x4c\xaa\x6b\xab\xd8\xa5\xdf surface");
    EXPECT_EQ(platform::recorded_boxes()[1].text, c.error);
  }
}

// A surface whose pixel format the blitter cannot take (here: no display, so no back surface)
// is shown in an error box at each selection; the texture format is always taken.
TEST(DeviceInit, ABlitFormatThatCannotBeTakenIsShown) {
  setenv("QORV_BACKEND", "headless", 1);
  GRP3Ddraw device;
  const struct {
    int which;
    bool shown;
  } cases[] = {{0, true}, {2, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.which);
    platform::clear_recorded_boxes();
    device.select_blit_format(c.which);
    ASSERT_EQ(platform::recorded_boxes().size(), c.shown ? 1u : 0u);
    if (!c.shown) continue;
    EXPECT_EQ(platform::recorded_boxes()[0].caption, "\xbf\xf9\xbb\x7e");  // "錯誤"
    // "GRP3Ddraw::Init(...) 無法取得目前顯示卡貼圖格式"
    EXPECT_EQ(platform::recorded_boxes()[0].text,
              "GRP3Ddraw::Init(...) \xb5\x4c\xaa\x6b\xa8\xfa\xb1\x6f\xa5\xd8\xab\x65\xc5\xe3\xa5\xdc\xa5\x64"
              "\xb6\x4b\xb9\xcf\xae\xe6\xa6\xa1");
  }
  platform::clear_recorded_boxes();
  device.select_blit_format(2);  // leave the blitter on the texture format, as start-up does
}

TEST(DeviceInit, DrawsNothingWithoutAnInit) {
  GRP3Ddraw device;
  const ScreenVertex v[3] = {};
  EXPECT_EQ(device.draw_primitive(Primitive::TriangleList, g3d_vertex_format, v, 3, 0), 0);
}

}  // namespace
