// The fixed eye and the run mode: field settings that the end of a talk puts back.
#include "field/talk_view.h"

FixedEye fixed_eye;
RunMode run_mode;
