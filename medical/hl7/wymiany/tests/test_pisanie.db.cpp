// The messages the three exchanges write, byte for byte, one file each,
// named after the definition's prefix, the user and the time.
#include "fAgfaHL7.h"
#include "fPixelHL7.h"
#include "fVuvidirHL7.h"
#include "support/StrukturyHL7.h"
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

// Every time of writing in the expected messages: MSH-7, EVN-2 and Agfa's ORC-9, as well as the
// time in the file names. The procedure, order and report times below all differ from it, so a
// writer that put the wrong date in a field would fail the comparison.
const char* const kTeraz = "20261228103000";

// "Żółć" and "Łukasz" in ISO 8859-2.
const std::string kZolcIso = "\xAF\xF3\xB3\xE6";
// An escape such as \xA3 takes in every hex digit that follows. Here "u" ends it, but before a, c
// or d the literal has to be split, as in "\xF3" "dlana" further down. The Vuvidir cases expect
// these same bytes for the patient's name.
const std::string kLukaszIso = "\xA3ukasz";

// MSH-3 and MSH-5 repeat KodSystemu and KodZewnetrzny from the definition that Napisz installs, so
// the two places change together. MSH-10 is "K" because JedenPlik puts that in place of the
// generated key.
std::string MshAgfa(const std::string& typ)
{
    return Msh({{3, "RIS1"}, {4, "S.TARVEL"}, {5, "PACS1"}, {6, "AGFA"}, {7, kTeraz}, {9, typ}, {10, "K"},
                {11, "P"}, {12, "2.3.1"}, {15, "AL"}, {16, "NE"}, {17, "POL"}, {18, "8859/2"}, {19, "PL"}});
}

// Shared by Pixel and Vuvidir, whose definitions in Napisz set no codes, so MSH-3 to MSH-6 show
// what is sent without them. Unlike Agfa's header this one has no MSH-15 or MSH-16; strona is the
// character set named in MSH-18.
std::string MshRis(const std::string& zewnetrzna, const std::string& kod, const std::string& strona)
{
    return Msh({{3, "S.TARVEL"}, {4, "S.TARVEL"}, {5, zewnetrzna}, {6, kod}, {7, kTeraz}, {9, "ORM^O01^ORM_O01"},
                {10, "K"}, {11, "P"}, {12, "2.3.1"}, {17, "POL"}, {18, strona}, {19, "PL"}});
}

// The name goes out twice, family name first: in PID-5 with the Polish letters reduced to plain
// ones, in PID-9 with them kept as ISO 8859-2 bytes. plec is the code as sent, so a patient with
// sex K needs "F" here.
std::string PidAgfa(const std::string& plec)
{
    return Segment("PID", {{3, "1001"}, {4, "80010112345"}, {5, "Zolc^Lukasz"}, {7, "19800101"}, {8, plec},
                           {9, kZolcIso + "^" + kLukaszIso}});
}

// zlecenie is NW for an order and CM for a report. An empty status keeps ORC-5 out of the map
// altogether, which is the approved report's case; a draft report and an order both carry SC.
std::string OrcAgfa(const std::string& zlecenie, const std::string& status)
{
    std::map<int, std::string> f = {{1, zlecenie}, {2, "5001"}, {9, kTeraz}, {12, "Pracownia RTG"}, {17, "TARVEL"}};
    if (!status.empty())
        f[5] = status;
    return Segment("ORC", f);
}

// The order number is expected in both OBR-2 and OBR-3. The time in OBR-27 is the fourth
// component, hence the three leading carets. "CT1" is not among the arguments of any writer call
// here, so the exchange has to find it by itself.
std::string ObrAgfa(const std::string& obr4)
{
    return Segment("OBR", {{2, "5001"}, {3, "5001"}, {4, obr4}, {16, "LEK1^Nowak^Anna"}, {19, "CT1"},
                           {27, "^^^20261228090000"}});
}

// n is the line's place in the whole description, counted from 1 with blank lines included, not
// the count of OBX segments sent. wynik is P for a draft and F for an approved report. OBX-14 and
// OBX-16 hold the report time and the describing person given to OpisDoAgfa.
std::string ObxAgfa(int n, const std::string& linia, const std::string& wynik)
{
    return Segment("OBX", {{1, std::to_string(n)}, {2, "TX"}, {3, "REPORT^GDT"}, {5, linia}, {11, wynik},
                           {14, "20261228101500"}, {16, "OP1^W\xF3jcik^Ewa"}});
}

// Builds on TDateTime being a day number with the time as its fraction, so a date and a time
// simply add up: Dzien(2026, 12, 28, 9) is written as 20261228090000.
TDateTime Dzien(int y, int m, int d, int h = 0, int n = 0)
{
    return EncodeDate(y, m, d) + EncodeTime(h, n, 0, 0);
}

// A patient with every address part filled; a case that needs a gap clears the field in its own
// copy. Pixel sends klucz in PID-2, Vuvidir in PID-3 with the PESEL in PID-2. KasaChorych is
// expected only in Vuvidir's IN1-3.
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

// uwagi stays unset, so an order has no NTE segment unless its case adds notes. lek_id and
// lek_symbol differ on purpose of the check: Pixel sends 77 as the first component and 1234567 as
// the ninth, while Vuvidir sends 1234567 first and no 77.
ZlecenieBadaniaHL7 Zlecenie()
{
    ZlecenieBadaniaHL7 z;
    z.dicom_nr = "5001";
    z.procedura = 55;
    z.icd = "87.03";
    z.nazwaProc = "Tomografia głowy";
    z.dataProc = Dzien(2026, 12, 28, 9);
    // A day before dataProc, so that ORC-9 (20261227081500) and the time in ORC-7 (20261228090000)
    // cannot be exchanged unnoticed.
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

using Pisz = std::function<bool(TfrmAgfaHL7&, TfrmPixelHL7&, TfrmVuvidirHL7&)>;

// A message of every writer: its case, the message of the definitions it
// follows (tests/data/hl7v2_komunikaty.txt), the writer and the expected
// bytes (MSH-10 as "K").
struct ZlotyKomunikat {
    const char* nazwa;
    // Key of the message definition, passed to Sprawdz in the definition test; the byte-for-byte
    // test does not use it.
    const char* definicja;
    // Gets all three exchanges but calls one writer on one of them, so that cases for different
    // peers fit in one list.
    Pisz pisz;
    std::string oczekiwany;
};

// The order of the cases matters at the end: the byte-for-byte test looks at the folder after its
// loop and expects a VU_ file there, so a Vuvidir case has to stay last.
std::vector<ZlotyKomunikat> ZloteKomunikaty()
{
    // Three lines for two OBX segments. The first loses its trailing space but keeps the double
    // space inside, the second is blank and not sent, and the third still gets number 3.
    const std::vector<std::string> opis = {"Opis  pierwszy ", "  ", "Wniosek: bez zmian"};
    auto orm = [](const std::string& icd) {
        // icd is captured by value, since the returned function runs long after the argument is
        // gone.
        return [icd](TfrmAgfaHL7& a, TfrmPixelHL7&, TfrmVuvidirHL7&) {
            return a.RejestracjaBadania(1001, "80010112345", "Łukasz", "Żółć", "M", Dzien(1980, 1, 1), "5001", 55,
                                        icd, "Tomografia głowy", Dzien(2026, 12, 28, 9), "Pracownia RTG", "LEK1",
                                        "Anna", "Nowak");
        };
    };
    // Only zatwierdzony differs between the two report cases. It decides both ORC-5 and the P or F
    // in OBX-11, and the rest of the two messages must be equal.
    auto oru = [opis](bool zatwierdzony) {
        return [opis, zatwierdzony](TfrmAgfaHL7& a, TfrmPixelHL7&, TfrmVuvidirHL7&) {
            return a.OpisDoAgfa(1001, "80010112345", "Łukasz", "Żółć", "M", Dzien(1980, 1, 1), "5001", 55, "87.03",
                                "Tomografia głowy", Dzien(2026, 12, 28, 9), opis, zatwierdzony, "Pracownia RTG",
                                "LEK1", "Anna", "Nowak", "OP1", "Ewa", "Wójcik", Dzien(2026, 12, 28, 10, 15));
        };
    };
    // OBR-4 holds the procedure key, its name in plain letters, "ICD-9", the code, and the name
    // again with ISO 8859-2 letters. Without a code, components 3 and 4 stay empty but keep their
    // carets, so the last name remains the fifth: 55^Tomografia glowy^^^Tomografia g\xB3owy.
    const std::string obr4Icd = "55^Tomografia glowy^ICD-9^87.03^Tomografia g\xB3owy";
    // The Pixel file is UTF-8 throughout, its notes too.
    const std::string orcPixel =
        Segment("ORC", {{1, "NW"}, {2, "5001"}, {5, "SC"}, {7, "^^^20261228090000^^R"}, {9, "20261227081500"},
                        {12, "77^Nowak-Łęcka^Anna^^^^^^1234567"}, {17, "Z12^Poradnia ogólna"}});
    // OBR-16 repeats the ordering doctor of ORC-12, and OBR-13 joins the ICD-10 code with its
    // description. Both Pixel cases share this segment, as they change only the patient and the
    // notes.
    const std::string obrPixel =
        Segment("OBR", {{1, "1"}, {2, "5001"}, {4, "87.03^Tomografia głowy"}, {13, "R51^Ból głowy"},
                        {16, "77^Nowak-Łęcka^Anna^^^^^^1234567"}, {24, "CT1"}});
    return {
        {"Agfa ADT A01, new patient", "agfa/ADT_A01",
         [](TfrmAgfaHL7& a, TfrmPixelHL7&, TfrmVuvidirHL7&) {
             // The last argument chooses the event: true gives A01 for a new patient, false gives
             // A08 for a changed one, in MSH-9 and EVN-1 alike.
             return a.PacjentDoAgfa(1001, "80010112345", "Łukasz", "Żółć", "M", Dzien(1980, 1, 1), true);
         },
         MshAgfa("ADT^A01^ADT_A01") + Segment("EVN", {{1, "A01"}, {2, kTeraz}}) + PidAgfa("M") +
             Segment("PV1", {{2, "O"}})},
        {"Agfa ADT A08, sex K sent as F", "agfa/ADT_A08",
         [](TfrmAgfaHL7& a, TfrmPixelHL7&, TfrmVuvidirHL7&) {
             return a.PacjentDoAgfa(1001, "80010112345", "Łukasz", "Żółć", "K", Dzien(1980, 1, 1), false);
         },
         MshAgfa("ADT^A08^ADT_A08") + Segment("EVN", {{1, "A08"}, {2, kTeraz}}) + PidAgfa("F") +
             Segment("PV1", {{2, "O"}})},
        {"Agfa ORM with ICD-9", "agfa/ORM_O01", orm("87.03"),
         MshAgfa("ORM^O01^ORM_O01") + PidAgfa("M") + OrcAgfa("NW", "SC") + ObrAgfa(obr4Icd)},
        {"Agfa ORM without ICD-9: OBR-4 components 1, 2 and 5", "agfa/ORM_O01", orm(""),
         MshAgfa("ORM^O01^ORM_O01") + PidAgfa("M") + OrcAgfa("NW", "SC") +
             ObrAgfa("55^Tomografia glowy^^^Tomografia g\xB3owy")},
        {"Agfa ORU draft: ORC-5 SC, OBX 1 and 3 with P", "agfa/ORU_R01", oru(false),
         MshAgfa("ORU^R01^ORU_R01") + PidAgfa("M") + OrcAgfa("CM", "SC") + ObrAgfa(obr4Icd) +
             ObxAgfa(1, "Opis  pierwszy", "P") + ObxAgfa(3, "Wniosek: bez zmian", "P")},
        {"Agfa ORU approved: no ORC-5, OBX with F", "agfa/ORU_R01", oru(true),
         MshAgfa("ORU^R01^ORU_R01") + PidAgfa("M") + OrcAgfa("CM", "") + ObrAgfa(obr4Icd) +
             ObxAgfa(1, "Opis  pierwszy", "F") + ObxAgfa(3, "Wniosek: bez zmian", "F")},
        {"Pixel ORM, Polish letters in every text, notes of three lines", "pixel/ORM_O01",
         [](TfrmAgfaHL7&, TfrmPixelHL7& p, TfrmVuvidirHL7&) {
             ZlecenieBadaniaHL7 z = Zlecenie();
             z.uwagi = " Pilne ąę\r\n\r\nKontrast | jod\r\nżółw ";
             return p.RejestracjaBadaniaPixel(Pacjent(), z);
         },
         MshRis("RURURA", "PIXEL", "utf-8") +
             Segment("PID", {{2, "1001"}, {4, "80010112345"}, {5, "Łukasz^Żółć"}, {7, "19800101"}, {8, "M"},
                             {11, "Źródlana&5&2^^Kraków^^30-001"}, {13, "123456789"}, {28, "PL"}}) +
             orcPixel + obrPixel + Segment("NTE", {{3, "Pilne ąę\\.br\\Kontrast \\F\\ jod\\.br\\żółw"}})},
        {"Pixel ORM, empty street although house and flat are set, sex K", "pixel/ORM_O01",
         [](TfrmAgfaHL7&, TfrmPixelHL7& p, TfrmVuvidirHL7&) {
             PacjentHL7 pacjent = Pacjent();
             // A street of spaces counts as empty, and then the house and flat go too: PID-11
             // starts with an empty first component, ^^Kraków^^30-001, and not with &5&2.
             pacjent.AdrUlica = " ";
             pacjent.plec = "K";
             return p.RejestracjaBadaniaPixel(pacjent, Zlecenie());
         },
         MshRis("RURURA", "PIXEL", "utf-8") +
             Segment("PID", {{2, "1001"}, {4, "80010112345"}, {5, "Łukasz^Żółć"}, {7, "19800101"}, {8, "F"},
                             {11, "^^Kraków^^30-001"}, {13, "123456789"}, {28, "PL"}}) +
             orcPixel + obrPixel},
        {"Vuvidir ORM with PESEL, branch and orderer's symbol", "vuvidir/ORM_O01",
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
        {"Vuvidir ORM without PESEL, NFZ branch and orderer's symbol", "vuvidir/ORM_O01",
         [](TfrmAgfaHL7&, TfrmPixelHL7&, TfrmVuvidirHL7& v) {
             PacjentHL7 pacjent = Pacjent();
             // Each cleared field has its own outcome. An empty PESEL is sent as eleven zeros, an
             // empty KasaChorych as 99 in IN1-3, and without a flat the second address component
             // is 5 with no "&".
             pacjent.pesel.clear();
             pacjent.KasaChorych.clear();
             pacjent.AdrLokal.clear();
             ZlecenieBadaniaHL7 z = Zlecenie();
             // Without the symbol, ORC-12 and OBR-16 are left out whole, although lek_id and the
             // doctor's names are still set.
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
}

class Pisanie : public qel::test::WymianyTest {
protected:
    // Runs one writer on the three exchanges installed over an empty output
    // folder.
    bool Napisz(const Pisz& pisz)
    {
        // Files of the previous case would break JedenPlik's count of one, and as the time does
        // not move, a file of the same prefix would also push the new one to a name ending in _1.
        for (const std::string& f : Pliki("out"))
            fs::remove(dir_ / "out" / f);
        TfrmAgfaHL7 agfa(Kontekst());
        agfa.InstalacjaHL7(Definicja("AG", "AGFA", "KodZewnetrzny=PACS1\r\nKodSystemu=RIS1\r\n"), "AG");
        TfrmPixelHL7 pixel(Kontekst());
        pixel.InstalacjaHL7(Definicja("PX", "PIXEL"), "PX");
        TfrmVuvidirHL7 vuvidir(Kontekst());
        vuvidir.InstalacjaHL7(Definicja("VU", "ALTRS"), "VU");
        // All three exchanges are installed for every case, so the single file JedenPlik asks for
        // also shows that the two idle ones wrote nothing.
        return pisz(agfa, pixel, vuvidir);
    }
    // The one file written, with MSH-10 (a new general key) checked and
    // put as "K".
    std::string JedenPlik()
    {
        const std::vector<std::string> pliki = Pliki("out");
        EXPECT_EQ(pliki.size(), 1u);
        // EXPECT_EQ only records the failure and goes on, and ASSERT_EQ cannot be used in a
        // function that returns a value. This return keeps pliki[0] from being read in an empty
        // list.
        if (pliki.size() != 1)
            return {};
        std::string t = Tresc(dir_ / "out" / pliki[0]);
        // MSH-1 is the separator itself, so field n starts after the (n-1)th "|": nine steps lead
        // to the first character of MSH-10.
        std::size_t from = 0;
        for (int i = 0; i < 9; ++i)
            from = t.find('|', from) + 1;
        const std::size_t to = t.find('|', from);
        const std::string klucz = t.substr(from, to - from);
        // Needed beside the digit check below, which an empty key would pass: find_first_not_of
        // gives npos for an empty string.
        EXPECT_FALSE(klucz.empty());
        EXPECT_EQ(klucz.find_first_not_of("0123456789"), std::string::npos) << klucz;
        return t.substr(0, from) + "K" + t.substr(to);
    }
};

TEST_F(Pisanie, EveryWriterGivesItsMessageByteForByte)
{
    for (const ZlotyKomunikat& z : ZloteKomunikaty()) {
        SCOPED_TRACE(z.nazwa);
        ASSERT_TRUE(Napisz(z.pisz));
        EXPECT_EQ(JedenPlik(), z.oczekiwany);
    }
    // The names: prefix, the user's letters and digits, the time.
    EXPECT_EQ(Pliki("out"), (std::vector<std::string>{"VU_LukaszK_20261228103000.HL7"}));
}

// Every message against its definition, written from the exchanges' message
// tables (no HL7 v2 structure is published for these peers): ours, each
// golden message as written, with no departure; the peers', the corpus'
// incoming samples; and broken fixtures with every departure they hold.
TEST_F(Pisanie, EveryMessageFollowsItsDefinition)
{
    const qel::test::DefinicjeHL7v2 definicje =
        qel::test::DefinicjeHL7v2::Wczytaj(QEL_TEST_DATA_DIR "/hl7v2_komunikaty.txt");
    struct Wzor {
        std::string nazwa;
        std::string definicja;
        // A function and not a string, so that a golden message is written only when its turn
        // comes in the final loop, under its own trace and in a freshly emptied folder.
        std::function<std::string()> tekst;
        // The full list in the order Sprawdz reports it; empty means that the message must follow
        // its definition entirely.
        std::vector<std::string> odstepstwa;
    };
    std::vector<Wzor> wzory;
    // Has to be a named variable that lives until the end of the test: the functions stored in
    // wzory keep references to its elements and run in the last loop.
    const std::vector<ZlotyKomunikat> zlote = ZloteKomunikaty();
    for (const ZlotyKomunikat& z : zlote)
        wzory.push_back({z.nazwa, z.definicja, [this, &z] {
                             EXPECT_TRUE(Napisz(z.pisz));
                             // Reads the file directly and not through JedenPlik, so the message
                             // is checked with its real MSH-10 key and not with "K".
                             const std::vector<std::string> pliki = Pliki("out");
                             return pliki.size() == 1 ? Tresc(dir_ / "out" / pliki[0]) : std::string();
                         },
                         {}});
    auto probka = [](const char* plik) {
        return [plik] { return Tresc(fs::path(QEL_SOURCE_DIR) / "medical/hl7/tests/corpus" / plik); };
    };
    auto stala = [](std::string tekst) { return [tekst] { return tekst; }; };
    // Typed as an order. The order case uses it as it is, while the report case uses it to get the
    // departure at MSH-9.
    const std::string mshAgfa = Msh({{3, "RIS1"}, {4, "S.TARVEL"}, {5, "PACS1"}, {6, "AGFA"}, {7, kTeraz},
                                     {10, "17"}, {11, "P"}, {15, "AL"}, {16, "NE"}, {17, "POL"}, {18, "8859/2"},
                                     {19, "PL"}, {9, "ORM^O01^ORM_O01"}});
    const std::string pidAgfa = Segment("PID", {{3, "1001"}, {5, "Zolc^Lukasz"}, {9, "Zolc^Lukasz"}});
    const std::string orcOpis = Segment("ORC", {{1, "CM"}, {2, "5001"}, {9, kTeraz}, {17, "TARVEL"}});
    const std::string obrAgfa = Segment("OBR", {{2, "5001"}, {3, "5001"}, {4, "55^RTG"}, {27, "^^^20261228090000"}});
    const std::string obx = Segment("OBX", {{1, "1"}, {2, "TX"}, {3, "REPORT^GDT"}, {5, "Opis"}, {11, "F"},
                                           {14, "20261228101500"}});
    // 249 letters and the "^A" added in pidPixel make 251 characters, one over the limit of 250.
    // Each ż takes two bytes in UTF-8, so the expected count also proves that characters are
    // counted, not bytes.
    std::string zyx;
    for (int i = 0; i < 249; ++i)
        zyx += "ż";
    // Leaves out MSH-10 and adds MSH-15, which gives the first two departures of the broken Pixel
    // order.
    const std::string mshPixel = Msh({{3, "S.TARVEL"}, {4, "S.TARVEL"}, {5, "RURURA"}, {6, "PIXEL"}, {7, kTeraz},
                                      {9, "ORM^O01^ORM_O01"}, {11, "P"}, {15, "AL"}, {17, "POL"}, {18, "utf-8"},
                                      {19, "PL"}});
    const std::string pidPixel = Segment("PID", {{2, "1001"}, {5, zyx + "^A"}, {28, "PL"}});
    const std::vector<Wzor> inne = {
        {"Agfa status CM written in ORC-6", "agfa/odczyt", probka("agfa_status_cm.hl7"),
         {"line 3: ORC-5: required, empty"}},
        {"Agfa status IP", "agfa/odczyt", probka("agfa_status_ip.hl7"), {}},
        {"Agfa acknowledgement: no patient, no order", "agfa/odczyt", probka("agfa_ack.hl7"),
         {"line 1: PID: missing", "line 1: ORC: missing"}},
        {"Pixel result with the patient key in PID-3", "pixel/odczyt", probka("pixel_oru_r01.hl7"),
         {"line 2: PID-2: required, empty"}},
        {"Pixel result with its report", "pixel/odczyt", probka("pixel_oru_r01_report.hl7"), {}},
        {"Vuvidir FT result", "vuvidir/odczyt", probka("vuvidir_oru_r01_ft.hl7"), {}},
        {"Vuvidir document result", "vuvidir/odczyt", probka("vuvidir_oru_r01_document.hl7"), {}},
        {"Vuvidir, two messages, CR and LF", "vuvidir/odczyt", probka("vuvidir_two_messages.hl7"), {}},
        {"cut off in PID", "agfa/odczyt", probka("truncated.hl7"),
         {"line 2: PID: no line end after it", "line 1: ORC: missing"}},
        {"cut off in an escape", "agfa/odczyt", probka("unended_escape.hl7"),
         {"line 2: PID-2: unended escape", "line 2: PID-3: required, empty", "line 2: PID: no line end after it",
          "line 1: ORC: missing"}},
        {"MSH without separators", "agfa/odczyt", probka("short_msh.hl7"),
         {"line 1: MSH-2: \"\" is not four separators other than \"|\""}},
        {"MSH with a separator twice", "agfa/odczyt", probka("repeated_separators.hl7"),
         {"line 1: MSH-2: \"^^\\&\" is not four separators other than \"|\""}},
        {"Agfa order with its delimiters unescaped", "agfa/ORM_O01",
         stala(mshAgfa +
               Segment("PID", {{3, "1001"}, {5, "Zolc^Lukasz^Maria"}, {9, "Zolc~Lukasz"}}) +
               Segment("ORC", {{1, "NW"}, {2, "5001"}, {5, "SC"}, {9, kTeraz}, {12, "Pracownia | RTG"},
                               {17, "TARVEL"}}) +
               Segment("OBR", {{2, "5001"}, {3, "5001"}, {4, "55^Tomografia & kontrast"},
                               {16, "LEK1^Nowak\\Anna"}, {19, "C:\\CT\\1"}, {27, "^^^20261228090000"}})),
         {"line 2: PID-5.3: component not in the definition", "line 2: PID-9: repeats, the field does not",
          "line 3: ORC-13: field not in the definition", "line 3: ORC-17: required, empty",
          "line 3: ORC-18: field not in the definition",
          "line 4: OBR-4.2: sub-components where the definition has none", "line 4: OBR-16: unended escape",
          "line 4: OBR-19: unknown escape \"\\CT\\\""}},
        {"Agfa report out of order, of another type", "agfa/ORU_R01",
         stala(mshAgfa + orcOpis + obx + obrAgfa + Segment("ZBE", {{1, "1"}}) + obx + pidAgfa),
         {"line 1: MSH-9: \"ORM^O01^ORM_O01\" where the definition has \"ORU^R01^ORU_R01\"",
          "line 4: OBR: out of order", "line 5: ZBE: not in the definition", "line 7: PID: out of order"}},
        {"Pixel order: empty, overlong, repeated, missing, cut off", "pixel/ORM_O01",
         stala(mshPixel + pidPixel + Segment("PID", {{5, "Nowak^Jan"}, {28, "PL"}}) +
               Segment("ORC", {{1, "NW"}, {2, "5001"}, {5, "SC"}, {7, "^^^20261228090000^^R"}, {9, kTeraz}}) +
               "NTE|||Pilne"),
         {"line 1: MSH-10: required, empty", "line 1: MSH-15: field not in the definition",
          "line 2: PID-5: 251 characters, at most 250", "line 3: PID: repeated", "line 3: PID-2: required, empty",
          "line 5: NTE: no line end after it", "line 1: OBR: missing"}},
    };
    wzory.insert(wzory.end(), inne.begin(), inne.end());
    for (const Wzor& w : wzory) {
        SCOPED_TRACE(w.nazwa);
        // Compares whole lists, so a departure too many, one too few or a changed order fails the
        // case.
        EXPECT_EQ(definicje.Sprawdz(w.definicja, w.tekst()), w.odstepstwa);
    }
}

// The same key can feed different fields: KodZewnetrzny goes to MSH-6 for Pixel but to MSH-5 for
// Agfa, and KodSystemu to MSH-4 for Pixel but to MSH-3 for Agfa. For Pixel, NazwaAplikacji
// replaces MSH-3 and AplikacjaZewnetrzna MSH-5.
TEST_F(Pisanie, TheDefinitionsCodesReplaceTheWireIdentifiers)
{
    TfrmPixelHL7 pixel(Kontekst());
    pixel.InstalacjaHL7(Definicja("PX", "PIXEL",
                                  "KodZewnetrzny=RIS7\r\nKodSystemu=KLINIKA\r\nAplikacjaZewnetrzna=RISAPP\r\n"
                                  "NazwaAplikacji=GABINET\r\n"),
                        "PX");
    ASSERT_TRUE(pixel.RejestracjaBadaniaPixel(Pacjent(), Zlecenie()));
    // Cuts out the first segment with its closing CR, since Msh gives the CR too. JedenPlik only
    // reads the folder, so calling it twice gives the same text.
    const std::string pixelMsh = JedenPlik().substr(0, JedenPlik().find('\r') + 1);
    EXPECT_EQ(pixelMsh, Msh({{3, "GABINET"}, {4, "KLINIKA"}, {5, "RISAPP"}, {6, "RIS7"}, {7, kTeraz},
                             {9, "ORM^O01^ORM_O01"}, {10, "K"}, {11, "P"}, {12, "2.3.1"}, {17, "POL"},
                             {18, "utf-8"}, {19, "PL"}}));
    // The Pixel file has to go before Agfa writes, or JedenPlik would find two files.
    for (const std::string& f : Pliki("out"))
        fs::remove(dir_ / "out" / f);
    TfrmAgfaHL7 agfa(Kontekst());
    // Zleceniodawca replaces TARVEL, the ORC-17 that the golden Agfa messages have without it.
    agfa.InstalacjaHL7(Definicja("AG", "AGFA", "KodZewnetrzny=PACS1\r\nKodSystemu=RIS1\r\nZleceniodawca=KLIN\r\n"),
                       "AG");
    ASSERT_TRUE(agfa.RejestracjaBadania(1001, "80010112345", "Łukasz", "Żółć", "M", Dzien(1980, 1, 1), "5001", 55,
                                        "", "Tomografia głowy", Dzien(2026, 12, 28, 9), "Pracownia RTG", "LEK1",
                                        "Anna", "Nowak"));
    const std::string tekst = JedenPlik();
    // The CR in the pattern ties the match to the start of a segment, and the +1 steps over it. If
    // there were no ORC, npos + 1 would be 0 and the comparison below would fail on the MSH
    // segment.
    const std::size_t orc = tekst.find("\rORC|") + 1;
    EXPECT_EQ(tekst.substr(orc, tekst.find('\r', orc) + 1 - orc),
              Segment("ORC", {{1, "NW"}, {2, "5001"}, {5, "SC"}, {9, kTeraz}, {12, "Pracownia RTG"}, {17, "KLIN"}}));
}

TEST_F(Pisanie, TwoMessagesInOneSecondReachTheFolderBoth)
{
    TfrmAgfaHL7 agfa(Kontekst());
    agfa.InstalacjaHL7(Definicja("AG", "AGFA", "KodZewnetrzny=PACS1\r\nKodSystemu=RIS1\r\n"), "AG");
    ASSERT_TRUE(agfa.PacjentDoAgfa(1001, "", "Jan", "Nowak", "M", Dzien(1980, 1, 1), true));
    // Written by the same exchange in the same second as the message before, so both ask for one
    // file name. The second must get _1 and not overwrite the first. The empty PESEL, code and
    // doctor do not stop the writing.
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
    // Removed only after the installation, so that it is the saving of the message that fails.
    fs::remove_all(dir_ / "out");
    // The end is the system's own text for a missing path, so the expected string depends on the
    // platform's wording.
    const std::string blad = "Błąd HL7 : " + (dir_ / "out" / "PX_LukaszK_20261228103000.HL7").string() +
                             " : No such file or directory";
    // With no error buffer set, the failure comes out as an Error exception carrying the full
    // message.
    try {
        pixel.RejestracjaBadaniaPixel(Pacjent(), Zlecenie());
        ADD_FAILURE() << "no exception";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), blad);
    }
    std::vector<std::string> bledy;
    // From here the same failure is added to the buffer and the writer returns false instead of
    // raising.
    pixel.SetErrorBuf(&bledy);
    EXPECT_FALSE(pixel.RejestracjaBadaniaPixel(Pacjent(), Zlecenie()));
    // The buffer's entry has its own beginning in place of "Błąd HL7 : ". size() counts bytes, two
    // for each Polish letter, which is also what substr cuts by, so what remains starts exactly at
    // the path.
    EXPECT_EQ(bledy, (std::vector<std::string>{"HL7 : Save --> " + blad.substr(std::string("Błąd HL7 : ").size())}));
}

} // namespace
