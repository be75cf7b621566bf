// The one wx application of the hub's display tests: every test file of the program shares it.

#include "support/WxTestApp.h"

namespace {

const auto* const app = testsupport::addWxTestApp("hub_guitests");

} // namespace
