#pragma once
#include <string>
#include <string_view>

namespace orvalen {

// What every program prints for --version: "NAME VERSION" on the first line
// (the form help2man and scripts read), then the build's git id when known,
// then the licence. No trailing newline.
std::string VersionText(std::string_view program);

} // namespace orvalen
