# Writes a C++ source that holds the bytes of the device picture and the icon.
# Variables: DEVICE, ICON (PNG files), OUTPUT (the source to write).
function(as_array path name out)
    file(READ ${path} hex HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n    " bytes "${bytes}")
    set(${out} "const unsigned char ${name}[] = {\n    ${bytes}\n};\n" PARENT_SCOPE)
endfunction()
as_array(${DEVICE} kDevice device)
as_array(${ICON} kIcon icon)
file(WRITE ${OUTPUT} "// Made by the build from the default skin's art; do not edit.
#include \"shell/GeneratedPictures.h\"

namespace {
${device}${icon}} // namespace

namespace quibbler::generated {
QImage devicePicture() { return QImage::fromData(kDevice, sizeof kDevice, \"PNG\"); }
QImage icon() { return QImage::fromData(kIcon, sizeof kIcon, \"PNG\"); }
} // namespace quibbler::generated
")
