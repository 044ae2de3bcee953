// The run mode: a field setting that the end of a talk puts back.
#include "field/talk_view.h"

RunMode run_mode;
