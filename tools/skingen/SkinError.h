#pragma once
// The one failure of the skin generator: a message for the person editing the art.

#include <stdexcept>
#include <string>

namespace quibbler::skingen {

class SkinError : public std::runtime_error {
public:
    explicit SkinError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace quibbler::skingen
