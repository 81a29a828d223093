// libFuzzer target over the HL7 reader: the bytes are taken as a file of
// messages, each message is parsed, walked segment by segment and every
// value and date of its first fields is read; what was read is written out
// and parsed again, and must give the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "Er7.h"
#include "fHL7.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace qel::hl7;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> errors;
    TfrmHL7 hl7;
    hl7.FErrorBuf = &errors;
    hl7.FLimity.maxSegments = 200;
    hl7.FLimity.maxFields = 200;
    hl7.InstalacjaHL7("", "", "", "PIXEL", "S.TARVEL", "");
    hl7.OtwarcieTekstuHL7(bytes);
    std::string blad;
    while (!hl7.KoniecHL7()) {
        if (!hl7.NastepnyKomunikat(blad))
            continue;
        const std::string text = hl7.Komunikat().Er7();
        Er7Message again;
        std::string error;
        if (!Er7Message::Parse(text, hl7.FLimity, again, error) || again.Er7() != text)
            std::abort();
        do {
            (void)hl7.NazwaSegmentuHL7();
            for (int f = 0; f <= 12; ++f)
                for (int c = 0; c <= 4; ++c) {
                    (void)Er7Unescape(hl7.WartoscPolaHL7(f, c), hl7.Komunikat().Separators());
                    (void)hl7.WartoscDatyHL7(f, c);
                }
        } while (hl7.NastepnySegment(blad));
    }
    return 0;
}
