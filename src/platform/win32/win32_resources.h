// The numbers of the resources compiled into brio.exe (brio.rc) that the Win32 platform uses.
#pragma once

#define BRIO_INPUT_TEXT_DIALOG 101
#define BRIO_INPUT_TEXT_EDIT 1000
#define BRIO_INPUT_TEXT_PROMPT 1001
