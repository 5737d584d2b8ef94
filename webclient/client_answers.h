// The answer handling of the sign-in and session kinds, which `Client::answer`
// hands on after its shared steps.
#pragma once

#include <cstdint>

#include "webclient/client.h"

namespace rk {

void answerSignIn(Client& client, uint8_t kind, int32_t status, Json answer, const char* errorCode);

inline bool isSuccess(int32_t status) { return status >= 200 && status <= 299; }

}  // namespace rk
