#pragma once
// The display errors the 3D device names after its own failure messages.

enum class DdError {
  OutOfMemory,
  InvalidParams,
  IncompatiblePrimary,
  InvalidCaps,
  InvalidObject,
  InvalidPixelFormat,
  NoAlphaHw,
  NoCooperativeLevelSet,
  NoExclusiveMode,
  NoFlipHw,
  NoOverlayHw,
  NoZBufferHw,
  OutOfVideoMemory,
  NoDirectDrawHw,
  PrimarySurfaceAlreadyExists,
  NoEmulation,
  UnsupportedMode,
  NoMipmapHw,
  Other,  // has no name: shows nothing
};

// Shows the error's name in an error box; an error without a name shows nothing.
void show_dderr_name(DdError code);
