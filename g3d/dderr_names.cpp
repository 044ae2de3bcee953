// The names of the display errors, each text as the boxes show it (some with a trailing blank).
#include "g3d/dderr_names.h"

#include "core/log.h"

namespace {

const char* const names[] = {
    "DDERR_OUTOFMEMORY ",
    "DDERR_INVALIDPARAMS",
    "DDERR_INCOMPATIBLEPRIMARY",
    "DDERR_INVALIDCAPS",
    "DDERR_INVALIDOBJECT",
    "DDERR_INVALIDPIXELFORMAT",
    "DDERR_NOALPHAHW",
    "DDERR_NOCOOPERATIVELEVELSET",
    "DDERR_NOEXCLUSIVEMODE ",
    "DDERR_NOFLIPHW ",
    "DDERR_NOOVERLAYHW ",
    "DDERR_NOZBUFFERHW ",
    "DDERR_OUTOFVIDEOMEMORY ",
    "DDERR_NODIRECTDRAWHW",
    "DDERR_PRIMARYSURFACEALREADYEXISTS ",
    "DDERR_NOEMULATION ",
    "DDERR_UNSUPPORTEDMODE ",
    "DDERR_NOMIPMAPHW ",
};
static_assert(sizeof names / sizeof names[0] == int(DdError::Other));

}  // namespace

void show_dderr_name(DdError code) {
  const int i = int(code);
  if (i >= 0 && i < int(DdError::Other)) show_error_box(names[i]);
}
