// The one wx application of the demo content's display tests.

#include "support/WxTestApp.h"

namespace {

const auto* const app = testsupport::addWxTestApp("tools_guitests");

} // namespace
