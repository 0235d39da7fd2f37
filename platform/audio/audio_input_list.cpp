// The list's signals and the fake's meta-object live with the interface.
#include "platform/audio/audio_input_list.h"
