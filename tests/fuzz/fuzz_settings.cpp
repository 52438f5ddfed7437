// The settings file parsed from memory, as it stands and with the header and a
// matching end line (count and CRC) put around it, so the key lines are reached.
// What the parser accepts must come back the same after being written out and
// parsed again.

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "FuzzSupport.h"
#include "platform/linux/SettingsFile.h"

using cc::platform::SettingsFile;

namespace {

void ParseAndRoundTrip(const std::string& image)
{
    std::map<std::string, SettingsFile::Value> values;
    std::string reason;
    if (!SettingsFile::Parse(image.data(), image.size(), values, reason))
        return;
    const std::string again = SettingsFile::Serialize(values);
    std::map<std::string, SettingsFile::Value> reread;
    if (!SettingsFile::Parse(again.data(), again.size(), reread, reason) || reread != values)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input = fuzz::Text(data, size);
    ParseAndRoundTrip(input);

    std::string body = "veilclient-settings 1\n" + input;
    if (!body.empty() && body.back() != '\n')
        body += '\n';
    const long lines = static_cast<long>(std::count(body.begin(), body.end(), '\n')) - 1;
    const unsigned long crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(body.data()),
                                    static_cast<uInt>(body.size()));
    char trailer[48];
    std::snprintf(trailer, sizeof(trailer), "end\t%ld\t%08lx\n", lines, crc);
    ParseAndRoundTrip(body + trailer);
    return 0;
}
