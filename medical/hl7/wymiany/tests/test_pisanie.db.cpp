// The messages the three exchanges write, byte for byte, one file each,
// named after the definition's prefix, the user and the time.
#include "fAgfaHL7.h"
#include "fPixelHL7.h"
#include "fVuvidirHL7.h"
#include "support/WymianyTest.h"

#include "QelErrors.h"
#include "QelProgramLog.h"

#include <functional>

using namespace qel;
using namespace qel::hl7;
using qel::test::Msh;
using qel::test::Segment;
namespace fs = std::filesystem;

namespace {

const char* const kTeraz = "20261228103000";

// "Żółć" and "Łukasz" in ISO 8859-2.
const std::string kZolcIso = "\xAF\xF3\xB3\xE6";
const std::string kLukaszIso = "\xA3ukasz";

std::string MshAgfa(const std::string& typ)
{
    return Msh({{3, "RIS1"}, {4, "S.TARVEL"}, {5, "PACS1"}, {6, "AGFA"}, {7, kTeraz}, {9, typ}, {10, "K"},
                {11, "P"}, {12, "2.3.1"}, {15, "AL"}, {16, "NE"}, {17, "POL"}, {18, "8859/2"}, {19, "PL"}});
}

std::string MshRis(const std::string& zewnetrzna, const std::string& kod, const std::string& strona)
{
    return Msh({{3, "S.TARVEL"}, {4, "S.TARVEL"}, {5, zewnetrzna}, {6, kod}, {7, kTeraz}, {9, "ORM^O01^ORM_O01"},
                {10, "K"}, {11, "P"}, {12, "2.3.1"}, {17, "POL"}, {18, strona}, {19, "PL"}});
}

std::string PidAgfa(const std::string& plec)
{
    return Segment("PID", {{3, "1001"}, {4, "80010112345"}, {5, "Zolc^Lukasz"}, {7, "19800101"}, {8, plec},
                           {9, kZolcIso + "^" + kLukaszIso}});
}

std::string OrcAgfa(const std::string& zlecenie, const std::string& status)
{
    std::map<int, std::string> f = {{1, zlecenie}, {2, "5001"}, {9, kTeraz}, {12, "Pracownia RTG"}, {17, "TARVEL"}};
    if (!status.empty())
        f[5] = status;
    return Segment("ORC", f);
}

std::string ObrAgfa(const std::string& obr4)
{
    return Segment("OBR", {{2, "5001"}, {3, "5001"}, {4, obr4}, {16, "LEK1^Nowak^Anna"}, {19, "CT1"},
                           {27, "^^^20261228090000"}});
}

std::string ObxAgfa(int n, const std::string& linia, const std::string& wynik)
{
    return Segment("OBX", {{1, std::to_string(n)}, {2, "TX"}, {3, "REPORT^GDT"}, {5, linia}, {11, wynik},
                           {14, "20261228101500"}, {16, "OP1^W\xF3jcik^Ewa"}});
}

TDateTime Dzien(int y, int m, int d, int h = 0, int n = 0)
{
    return EncodeDate(y, m, d) + EncodeTime(h, n, 0, 0);
}

PacjentHL7 Pacjent()
{
    PacjentHL7 p;
    p.klucz = 1001;
    p.pesel = "80010112345";
    p.imie = "Łukasz";
    p.nazwisko = "Żółć";
    p.plec = "M";
    p.dataUrodzenia = Dzien(1980, 1, 1);
    p.AdrUlica = "Źródlana";
    p.AdrDom = "5";
    p.AdrLokal = "2";
    p.AdrMiejscowosc = "Kraków";
    p.AdrKodPocztowy = "30-001";
    p.AdrTelefon = "123456789";
    p.KasaChorych = "06";
    return p;
}

ZlecenieBadaniaHL7 Zlecenie()
{
    ZlecenieBadaniaHL7 z;
    z.dicom_nr = "5001";
    z.procedura = 55;
    z.icd = "87.03";
    z.nazwaProc = "Tomografia głowy";
    z.dataProc = Dzien(2026, 12, 28, 9);
    z.dataZlec = Dzien(2026, 12, 27, 8, 15);
    z.id_zak = "Z12";
    z.ZakladZlecajacy = "Poradnia ogólna";
    z.lek_id = "77";
    z.lek_symbol = "1234567";
    z.lek_imie = "Anna";
    z.lek_nazwisko = "Nowak-Łęcka";
    z.ICD10 = "R51";
    z.ICDOpis = "Ból głowy";
    return z;
}

class Pisanie : public qel::test::WymianyTest {
protected:
    // The one file written, with MSH-10 (a new general key) checked and
    // put as "K".
    std::string JedenPlik()
    {
        const std::vector<std::string> pliki = Pliki("out");
        EXPECT_EQ(pliki.size(), 1u);
        if (pliki.size() != 1)
            return {};
        std::string t = Tresc(dir_ / "out" / pliki[0]);
        std::size_t from = 0;
        for (int i = 0; i < 9; ++i)
            from = t.find('|', from) + 1;
        const std::size_t to = t.find('|', from);
        const std::string klucz = t.substr(from, to - from);
        EXPECT_FALSE(klucz.empty());
        EXPECT_EQ(klucz.find_first_not_of("0123456789"), std::string::npos) << klucz;
        return t.substr(0, from) + "K" + t.substr(to);
    }
};

TEST_F(Pisanie, EveryWriterGivesItsMessageByteForByte)
{
    using Pisz = std::function<bool(TfrmAgfaHL7&, TfrmPixelHL7&, TfrmVuvidirHL7&)>;
    const std::vector<std::string> opis = {"Opis  pierwszy ", "  ", "Wniosek: bez zmian"};
    auto orm = [](const std::string& icd) {
        return [icd](TfrmAgfaHL7& a, TfrmPixelHL7&, TfrmVuvidirHL7&) {
            return a.RejestracjaBadania(1001, "80010112345", "Łukasz", "Żółć", "M", Dzien(1980, 1, 1), "5001", 55,
                                        icd, "Tomografia głowy", Dzien(2026, 12, 28, 9), "Pracownia RTG", "LEK1",
                                        "Anna", "Nowak");
        };
    };
    auto oru = [&opis](bool zatwierdzony) {
        return [&opis, zatwierdzony](TfrmAgfaHL7& a, TfrmPixelHL7&, TfrmVuvidirHL7&) {
            return a.OpisDoAgfa(1001, "80010112345", "Łukasz", "Żółć", "M", Dzien(1980, 1, 1), "5001", 55, "87.03",
                                "Tomografia głowy", Dzien(2026, 12, 28, 9), opis, zatwierdzony, "Pracownia RTG",
                                "LEK1", "Anna", "Nowak", "OP1", "Ewa", "Wójcik", Dzien(2026, 12, 28, 10, 15));
        };
    };
    const std::string obr4Icd = "55^Tomografia glowy^ICD-9^87.03^Tomografia g\xB3owy";
    // The Pixel file is UTF-8 throughout, its notes too.
    const std::string orcPixel =
        Segment("ORC", {{1, "NW"}, {2, "5001"}, {5, "SC"}, {7, "^^^20261228090000^^R"}, {9, "20261227081500"},
                        {12, "77^Nowak-Łęcka^Anna^^^^^^1234567"}, {17, "Z12^Poradnia ogólna"}});
    const std::string obrPixel =
        Segment("OBR", {{1, "1"}, {2, "5001"}, {4, "87.03^Tomografia głowy"}, {13, "R51^Ból głowy"},
                        {16, "77^Nowak-Łęcka^Anna^^^^^^1234567"}, {24, "CT1"}});
    struct Przypadek {
        const char* nazwa;
        Pisz pisz;
        std::string oczekiwany;
    };
    const std::vector<Przypadek> przypadki = {
        {"Agfa ADT A01, new patient",
         [](TfrmAgfaHL7& a, TfrmPixelHL7&, TfrmVuvidirHL7&) {
             return a.PacjentDoAgfa(1001, "80010112345", "Łukasz", "Żółć", "M", Dzien(1980, 1, 1), true);
         },
         MshAgfa("ADT^A01^ADT_A01") + Segment("EVN", {{1, "A01"}, {2, kTeraz}}) + PidAgfa("M") +
             Segment("PV1", {{2, "O"}})},
        {"Agfa ADT A08, sex K sent as F",
         [](TfrmAgfaHL7& a, TfrmPixelHL7&, TfrmVuvidirHL7&) {
             return a.PacjentDoAgfa(1001, "80010112345", "Łukasz", "Żółć", "K", Dzien(1980, 1, 1), false);
         },
         MshAgfa("ADT^A08^ADT_A08") + Segment("EVN", {{1, "A08"}, {2, kTeraz}}) + PidAgfa("F") +
             Segment("PV1", {{2, "O"}})},
        {"Agfa ORM with ICD-9", orm("87.03"),
         MshAgfa("ORM^O01^ORM_O01") + PidAgfa("M") + OrcAgfa("NW", "SC") + ObrAgfa(obr4Icd)},
        {"Agfa ORM without ICD-9: OBR-4 components 1, 2 and 5", orm(""),
         MshAgfa("ORM^O01^ORM_O01") + PidAgfa("M") + OrcAgfa("NW", "SC") +
             ObrAgfa("55^Tomografia glowy^^^Tomografia g\xB3owy")},
        {"Agfa ORU draft: ORC-5 SC, OBX 1 and 3 with P", oru(false),
         MshAgfa("ORU^R01^ORU_R01") + PidAgfa("M") + OrcAgfa("CM", "SC") + ObrAgfa(obr4Icd) +
             ObxAgfa(1, "Opis  pierwszy", "P") + ObxAgfa(3, "Wniosek: bez zmian", "P")},
        {"Agfa ORU approved: no ORC-5, OBX with F", oru(true),
         MshAgfa("ORU^R01^ORU_R01") + PidAgfa("M") + OrcAgfa("CM", "") + ObrAgfa(obr4Icd) +
             ObxAgfa(1, "Opis  pierwszy", "F") + ObxAgfa(3, "Wniosek: bez zmian", "F")},
        {"Pixel ORM, Polish letters in every text, notes of three lines",
         [](TfrmAgfaHL7&, TfrmPixelHL7& p, TfrmVuvidirHL7&) {
             ZlecenieBadaniaHL7 z = Zlecenie();
             z.uwagi = " Pilne ąę\r\n\r\nKontrast | jod\r\nżółw ";
             return p.RejestracjaBadaniaPixel(Pacjent(), z);
         },
         MshRis("RURURA", "PIXEL", "utf-8") +
             Segment("PID", {{2, "1001"}, {4, "80010112345"}, {5, "Łukasz^Żółć"}, {7, "19800101"}, {8, "M"},
                             {11, "Źródlana&5&2^^Kraków^^30-001"}, {13, "123456789"}, {28, "PL"}}) +
             orcPixel + obrPixel + Segment("NTE", {{3, "Pilne ąę\\.br\\Kontrast \\F\\ jod\\.br\\żółw"}})},
        {"Pixel ORM, empty street although house and flat are set, sex K",
         [](TfrmAgfaHL7&, TfrmPixelHL7& p, TfrmVuvidirHL7&) {
             PacjentHL7 pacjent = Pacjent();
             pacjent.AdrUlica = " ";
             pacjent.plec = "K";
             return p.RejestracjaBadaniaPixel(pacjent, Zlecenie());
         },
         MshRis("RURURA", "PIXEL", "utf-8") +
             Segment("PID", {{2, "1001"}, {4, "80010112345"}, {5, "Łukasz^Żółć"}, {7, "19800101"}, {8, "F"},
                             {11, "^^Kraków^^30-001"}, {13, "123456789"}, {28, "PL"}}) +
             orcPixel + obrPixel},
        {"Vuvidir ORM with PESEL, branch and orderer's symbol",
         [](TfrmAgfaHL7&, TfrmPixelHL7&, TfrmVuvidirHL7& v) {
             ZlecenieBadaniaHL7 z = Zlecenie();
             z.uwagi = "Pilne ąę\r\nKontrast";
             return v.RejestracjaBadaniaVuvidir(Pacjent(), z);
         },
         MshRis("VUVIDIR", "VUVIDIR", "CP1250") +
             Segment("PID", {{2, "80010112345"}, {3, "1001"}, {5, kLukaszIso + "^" + kZolcIso}, {7, "19800101"},
                             {8, "M"}, {11, "\xACr\xF3" "dlana^5&2^Krak\xF3w^^30-001"}, {13, "123456789"}}) +
             Segment("IN1", {{3, "06"}}) +
             Segment("ORC", {{1, "NW"}, {2, "5001"}, {7, "^^^20261228090000^^Rutynowy&RU^CN"}, {9, "20261227081500"},
                             {12, "1234567^Nowak-\xA3\xEA" "cka^Anna^^^^CN"}, {17, "Z12^Poradnia og\xF3lna"}}) +
             Segment("OBR", {{1, "1"}, {2, "5001"}, {4, "87.03^Tomografia g\xB3owy"}, {13, "R51^B\xF3l g\xB3owy"},
                             {16, "1234567^Nowak-\xA3\xEA" "cka^Anna^^^^CN"}, {24, "CT1"}}) +
             Segment("NTE", {{3, "Pilne \xB1\xEA\\.br\\Kontrast"}})},
        {"Vuvidir ORM without PESEL, NFZ branch and orderer's symbol",
         [](TfrmAgfaHL7&, TfrmPixelHL7&, TfrmVuvidirHL7& v) {
             PacjentHL7 pacjent = Pacjent();
             pacjent.pesel.clear();
             pacjent.KasaChorych.clear();
             pacjent.AdrLokal.clear();
             ZlecenieBadaniaHL7 z = Zlecenie();
             z.lek_symbol.clear();
             return v.RejestracjaBadaniaVuvidir(pacjent, z);
         },
         MshRis("VUVIDIR", "VUVIDIR", "CP1250") +
             Segment("PID", {{2, "00000000000"}, {3, "1001"}, {5, kLukaszIso + "^" + kZolcIso}, {7, "19800101"},
                             {8, "M"}, {11, "\xACr\xF3" "dlana^5^Krak\xF3w^^30-001"}, {13, "123456789"}}) +
             Segment("IN1", {{3, "99"}}) +
             Segment("ORC", {{1, "NW"}, {2, "5001"}, {7, "^^^20261228090000^^Rutynowy&RU^CN"}, {9, "20261227081500"},
                             {17, "Z12^Poradnia og\xF3lna"}}) +
             Segment("OBR", {{1, "1"}, {2, "5001"}, {4, "87.03^Tomografia g\xB3owy"}, {13, "R51^B\xF3l g\xB3owy"},
                             {24, "CT1"}})},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        for (const std::string& f : Pliki("out"))
            fs::remove(dir_ / "out" / f);
        TfrmAgfaHL7 agfa(Kontekst());
        agfa.InstalacjaHL7(Definicja("AG", "AGFA", "KodZewnetrzny=PACS1\r\nKodSystemu=RIS1\r\n"), "AG");
        TfrmPixelHL7 pixel(Kontekst());
        pixel.InstalacjaHL7(Definicja("PX", "PIXEL"), "PX");
        TfrmVuvidirHL7 vuvidir(Kontekst());
        vuvidir.InstalacjaHL7(Definicja("VU", "ALTRS"), "VU");
        ASSERT_TRUE(p.pisz(agfa, pixel, vuvidir));
        EXPECT_EQ(JedenPlik(), p.oczekiwany);
    }
    // The names: prefix, the user's letters and digits, the time.
    EXPECT_EQ(Pliki("out"), (std::vector<std::string>{"VU_LukaszK_20261228103000.HL7"}));
}

// The written structures (ADT_A01 also carries A08) against the published
// HL7 v2 definitions, once those are in the repository's schemas.
TEST(PublishedStructures, TheWrittenMessagesValidateAgainstThem)
{
    const fs::path schematy = fs::path(QEL_SCHEMAS_DIR) / "hl7v2";
    if (!fs::is_directory(schematy))
        GTEST_SKIP() << "the published HL7 v2 structures are not here (" << schematy.string()
                     << "): ADT_A01, ORM_O01 and ORU_R01 are not validated";
    ADD_FAILURE() << "the HL7 v2 structures arrived in " << schematy.string()
                  << ": validate the messages of EveryWriterGivesItsMessageByteForByte against them";
}

TEST_F(Pisanie, TheDefinitionsCodesReplaceTheWireIdentifiers)
{
    TfrmPixelHL7 pixel(Kontekst());
    pixel.InstalacjaHL7(Definicja("PX", "PIXEL",
                                  "KodZewnetrzny=RIS7\r\nKodSystemu=KLINIKA\r\nAplikacjaZewnetrzna=RISAPP\r\n"
                                  "NazwaAplikacji=GABINET\r\n"),
                        "PX");
    ASSERT_TRUE(pixel.RejestracjaBadaniaPixel(Pacjent(), Zlecenie()));
    const std::string pixelMsh = JedenPlik().substr(0, JedenPlik().find('\r') + 1);
    EXPECT_EQ(pixelMsh, Msh({{3, "GABINET"}, {4, "KLINIKA"}, {5, "RISAPP"}, {6, "RIS7"}, {7, kTeraz},
                             {9, "ORM^O01^ORM_O01"}, {10, "K"}, {11, "P"}, {12, "2.3.1"}, {17, "POL"},
                             {18, "utf-8"}, {19, "PL"}}));
    for (const std::string& f : Pliki("out"))
        fs::remove(dir_ / "out" / f);
    TfrmAgfaHL7 agfa(Kontekst());
    agfa.InstalacjaHL7(Definicja("AG", "AGFA", "KodZewnetrzny=PACS1\r\nKodSystemu=RIS1\r\nZleceniodawca=KLIN\r\n"),
                       "AG");
    ASSERT_TRUE(agfa.RejestracjaBadania(1001, "80010112345", "Łukasz", "Żółć", "M", Dzien(1980, 1, 1), "5001", 55,
                                        "", "Tomografia głowy", Dzien(2026, 12, 28, 9), "Pracownia RTG", "LEK1",
                                        "Anna", "Nowak"));
    const std::string tekst = JedenPlik();
    const std::size_t orc = tekst.find("\rORC|") + 1;
    EXPECT_EQ(tekst.substr(orc, tekst.find('\r', orc) + 1 - orc),
              Segment("ORC", {{1, "NW"}, {2, "5001"}, {5, "SC"}, {9, kTeraz}, {12, "Pracownia RTG"}, {17, "KLIN"}}));
}

TEST_F(Pisanie, TwoMessagesInOneSecondReachTheFolderBoth)
{
    TfrmAgfaHL7 agfa(Kontekst());
    agfa.InstalacjaHL7(Definicja("AG", "AGFA", "KodZewnetrzny=PACS1\r\nKodSystemu=RIS1\r\n"), "AG");
    ASSERT_TRUE(agfa.PacjentDoAgfa(1001, "", "Jan", "Nowak", "M", Dzien(1980, 1, 1), true));
    ASSERT_TRUE(agfa.RejestracjaBadania(1001, "", "Jan", "Nowak", "M", Dzien(1980, 1, 1), "5001", 55, "", "RTG",
                                        Dzien(2026, 12, 28, 9), "", "", "", ""));
    EXPECT_EQ(Pliki("out"), (std::vector<std::string>{"AG_LukaszK_20261228103000.HL7", "AG_LukaszK_20261228103000_1.HL7"}));
}

TEST_F(Pisanie, AWritingFailureIsLoggedAndReturnedOrRaised)
{
    ProgramLog log;
    hl7::KontekstHL7 k = Kontekst();
    k.log = &log;
    TfrmPixelHL7 pixel(k);
    pixel.InstalacjaHL7(Definicja("PX", "PIXEL"), "PX");
    fs::remove_all(dir_ / "out");
    const std::string blad = "Błąd HL7 : " + (dir_ / "out" / "PX_LukaszK_20261228103000.HL7").string() +
                             " : No such file or directory";
    try {
        pixel.RejestracjaBadaniaPixel(Pacjent(), Zlecenie());
        ADD_FAILURE() << "no exception";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), blad);
    }
    std::vector<std::string> bledy;
    pixel.SetErrorBuf(&bledy);
    EXPECT_FALSE(pixel.RejestracjaBadaniaPixel(Pacjent(), Zlecenie()));
    EXPECT_EQ(bledy, (std::vector<std::string>{"HL7 : Save --> " + blad.substr(std::string("Błąd HL7 : ").size())}));
}

} // namespace
