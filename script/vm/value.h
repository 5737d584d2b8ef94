#pragma once
// The value types under the path hosts have always included; they live in the
// values library (script/values), which the front end and the VM share.

#include "script/values/value.h"
