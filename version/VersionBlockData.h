// The layout in which a program embeds its version block (see VersionBlock.h).
#pragma once

#if defined(__GNUC__)
#define ZEZNIK_KEEP __attribute__((used))
#else
#define ZEZNIK_KEEP
#endif

namespace zeznik::version {

// Byte arrays only, so the layout has no padding.
struct EmbeddedVersionBlock {
    unsigned char begin[8];
    unsigned char numbers[8];
    char description[64];
    unsigned char end[8];
};

}  // namespace zeznik::version
