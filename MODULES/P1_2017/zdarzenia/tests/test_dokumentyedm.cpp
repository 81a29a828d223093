// The EDM document transactions: every call starts with nothing of the one
// before; without the platform's document services each says plainly what
// was asked.
#include "dEDM.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace qel::p1;

namespace {

// Services that answer true and leave the answer and error as they find them.
class UslugiBezSlowa : public UslugiDokumentowEDM {
public:
    bool GenerujToken(TdmEDM&, const std::string& a) override { return (akcja = a), true; }
    bool PobierzDokument(TdmEDM&, const std::string& r, const std::string& d) override
    {
        return (akcja = r + " " + d), true;
    }
    bool WyszukajDokumenty(TdmEDM&) override { return (akcja = "szukaj"), true; }
    std::string akcja;
};

} // namespace

TEST(DokumentyEDM, EachCallStartsAfreshAndWithoutTheServicesSaysWhatWasAsked)
{
    TdmEDM edm;
    struct Case {
        std::function<bool()> wywolanie;
        std::string bezUslug, zUslugami;
    } cases[] = {
        {[&] { return edm.GenerujToken("READ"); }, "Funkcja jeszcze niedostępna : Token EDM", "READ"},
        {[&] { return edm.PobierzDokument("1.4.6.4.7.2.8", "d1"); }, "Funkcja jeszcze niedostępna : Pobierz dokument",
         "1.4.6.4.7.2.8 d1"},
        {[&] { return edm.WyszukajDokumenty(); }, "Funkcja jeszcze niedostępna : Wyszukaj dokumenty", "szukaj"},
    };
    UslugiBezSlowa uslugi;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bezUslug);
        BiezaceUslugiDokumentowEDM() = nullptr;
        edm.UstawWynik("<stara/>", "");
        EXPECT_FALSE(c.wywolanie());
        EXPECT_EQ(edm.Blad(), c.bezUslug);
        EXPECT_EQ(edm.Odpowiedz(), "");
        // The reason of a failed call does not outlive it.
        BiezaceUslugiDokumentowEDM() = &uslugi;
        EXPECT_TRUE(c.wywolanie());
        EXPECT_EQ(uslugi.akcja, c.zUslugami);
        EXPECT_EQ(edm.Blad(), "");
    }
    BiezaceUslugiDokumentowEDM() = nullptr;
}
