#include "settings/Settings.h"

namespace quibbler {

// Defined here so that the interface's virtual table lives in one object file.
SettingsWriter::~SettingsWriter() = default;

} // namespace quibbler
