#include "WindowServices.h"
