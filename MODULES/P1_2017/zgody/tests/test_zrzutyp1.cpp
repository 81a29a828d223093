// The diagnostic dumps of the P1 modules: only into an existing folder of the
// user closed to others, files 0600, a name written again replaced; and the
// replies of the consents services read into their records.
#include "P1Ustawienia.h"
#include "P1UslugiZgod.h"
#include "QelEncoding.h"
#include "QelErrors.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace qel;
using namespace qel::p1;

namespace {

namespace fs = std::filesystem;

// A temporary folder that lives as long as the object. mkdtemp replaces the six X characters in
// the given buffer, so it needs the string's own writable memory, and the path is taken after the
// call.
struct Folder {
    fs::path path;
    Folder()
    {
        std::string t = (fs::temp_directory_path() / "qelzrzut.XXXXXX").string();
        if (!mkdtemp(t.data()))
            throw std::runtime_error("mkdtemp");
        path = t;
    }
    ~Folder()
    {
        // The overload with an error code is used so that a failed removal does not throw out of
        // the destructor.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// Reads the bytes unchanged, with no conversion of line ends. The template of the same name
// further down takes other arguments, so the calls do not clash.
std::string Read(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

// The folder's mode is set before each ZrzutyP1 is built, since the object decides whether dumps
// are on. Any right for the group or for others turns them off: 0750 is refused just like 0777.
TEST(ZrzutyP1, OnlyAnExistingPrivateFolderOfTheUserTakesDumps)
{
    Folder f;
    ::chmod(f.path.c_str(), 0700);
    struct Case {
        const char* name;
        std::string folder;
        mode_t mode;
        bool on;
    } cases[] = {
        {"private folder", f.path.string(), 0700, true},
        {"trailing separator", f.path.string() + "/", 0700, true},
        {"open to the group", f.path.string(), 0750, false},
        {"open to all", f.path.string(), 0777, false},
        {"missing folder", (f.path / "brak").string(), 0700, false},
        {"empty setting", "", 0700, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ::chmod(f.path.c_str(), c.mode);
        const ZrzutyP1 z(c.folder);
        EXPECT_EQ(z.Wlaczone(), c.on);
        // Writing while dumps are off does nothing and does not throw, so callers need not ask
        // Wlaczone() first.
        z.Zapisz("odczytRequest.xml", "x");
        EXPECT_EQ(fs::exists(f.path / "odczytRequest.xml"), c.on);
        // Leaves the folder empty for the next case. The error code absorbs the cases in which no
        // file was written.
        std::error_code ec;
        fs::remove(f.path / "odczytRequest.xml", ec);
    }
    ::chmod(f.path.c_str(), 0700);
    // Read from the settings, the folder gets a trailing separator, so a file name can be appended
    // directly.
    TQelParamList ini("[PROGRAM]\nKATALOGP1=" + f.path.string() + "\n");
    EXPECT_EQ(ZrzutyP1::ZIni(ini).Katalog(), f.path.string() + "/");
}

TEST(ZrzutyP1, FilesAreTheUsersOnlyAndAreReplaced)
{
    Folder f;
    ::chmod(f.path.c_str(), 0700);
    const ZrzutyP1 z(f.path.string());
    // The first text is longer than the second, so leftovers would show if the file were written
    // over without being cut.
    z.Zapisz("a.xml", "pierwszy dłuższy tekst");
    z.Zapisz("a.xml", "zażółć");
    EXPECT_EQ(Read(f.path / "a.xml"), "zażółć");
    struct stat st{};
    ASSERT_EQ(::stat((f.path / "a.xml").c_str(), &st), 0);
    // The mask drops the file type bits, leaving the permissions alone to be compared.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // A name must be a single file name: separators, the parent folder and an empty name raise
    // Error, unlike switched-off dumps, which are silent.
    for (const char* bad : {"../a.xml", "x/y.xml", "", ".."}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(z.Zapisz(bad, "x"), Error);
    }
    // A link in place of a dump is replaced, never followed.
    fs::create_symlink(f.path / "cel.txt", f.path / "l.xml");
    // The link points to a file that does not exist. Following it would create cel.txt, so its
    // absence shows that the link itself was replaced.
    z.Zapisz("l.xml", "x");
    EXPECT_FALSE(fs::exists(f.path / "cel.txt"));
    EXPECT_FALSE(fs::is_symlink(f.path / "l.xml"));
    EXPECT_EQ(Read(f.path / "l.xml"), "x");
}

namespace {

// Wraps children in a SOAP reply to op. The fragments in the tests rely on the prefixes declared
// here: ns2 for ns.mt and ns3 for ns.wspolne, while elements without a prefix have no namespace.
std::string Envelope(const PrzestrzenieP1& ns, const std::string& op, const std::string& children)
{
    const std::string el = ElementOdpowiedzi(op);
    return "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:ns2=\"" + ns.mt +
           "\" xmlns:ns3=\"" + ns.wspolne + "\"><soap:Body><ns4:" + el + " xmlns:ns4=\"" + ns.ws + "\">" + children +
           "</ns4:" + el + "></soap:Body></soap:Envelope>";
}

// Takes a reply through both stages: OdczytajOdpowiedzP1 checks the envelope against the call,
// then CzytajOdpowiedzP1 fills the record. The same op goes into the call and the envelope, so the
// two match.
template <class T>
T Read(const PrzestrzenieP1& ns, const std::string& op, const std::string& children)
{
    WywolanieP1 w;
    w.usluga = Usluga::ESkierowanie;
    w.ns = ns;
    w.operacja = op;
    w.elementOdpowiedzi = ElementOdpowiedzi(op);
    return CzytajOdpowiedzP1<T>(w, OdczytajOdpowiedzP1(Envelope(ns, op, children), 200, w));
}

} // namespace

TEST(OdpowiedziZgod, TheRepliesReadIntoTheirRecords)
{
    const PrzestrzenieP1 zg = PrzestrzenieZgod(SciezkiZgodP1{});
    const PrzestrzenieP1 up = PrzestrzenieUprawnien(SciezkiZgodP1{});
    EXPECT_EQ(zg.ws, "http://csioz.gov.pl/p1/zgody/ws/v20190530");
    EXPECT_EQ(up.ws, "http://csioz.gov.pl/p1/uprawnienia/ws/v20180914");
    const std::string ok = "<wynik><ns3:major>urn:csioz:p1:kodMajor:Sukces</ns3:major></wynik>";

    auto r1 = Read<OdczytZgodyNaDostepResponse>(zg, kOpInformacje, "<wynik>" + EncodeBase64("<a/>") + "</wynik>");
    ASSERT_TRUE(r1.wynik);
    EXPECT_EQ(r1.wynik->bajty, "<a/>");
    // Here a missing wynik is allowed and gives an empty optional. For the authorising operation
    // below the same absence raises an exception.
    EXPECT_FALSE(Read<OdczytZgodyNaDostepResponse>(zg, kOpInformacje, "").wynik);

    auto r4 = Read<ZapisZgodyNaSwiadczenieMedyczneResponse>(
        zg, kOpZapisZgody, "<numerZgody><ns3:numerZgody>ZG-9</ns3:numerZgody></numerZgody>" + ok);
    EXPECT_EQ(r4.numerZgody.numerZgody, "ZG-9");
    EXPECT_TRUE(r4.wynik.Sukces());

    auto r6 = Read<WyszukiwanieZgodyNaSwiadczenieMedyczneResponse>(
        zg, kOpWyszukiwanieZgody,
        "<wynikiWyszukiwaniaZgodyNaSwiadczenieMedyczne><ns2:wynikWyszukiwaniaZgodyNaSwiadczenieMedyczne>"
        "<ns2:dataAkceptacji>2026-07-14T08:15:00+00:00</ns2:dataAkceptacji>"
        "<ns2:dataRejestracji>2026-07-13T08:15:00+00:00</ns2:dataRejestracji>"
        "<ns2:identyfikatorSwiadczeniobiorcy><ns3:extension>1</ns3:extension><ns3:root>2</ns3:root>"
        "</ns2:identyfikatorSwiadczeniobiorcy><ns2:numerZgody>ZG-9</ns2:numerZgody>"
        "<ns2:statusZgody>PODPISANA</ns2:statusZgody></ns2:wynikWyszukiwaniaZgodyNaSwiadczenieMedyczne>"
        "</wynikiWyszukiwaniaZgodyNaSwiadczenieMedyczne>" + ok);
    ASSERT_EQ(r6.wyniki.size(), 1u);
    EXPECT_EQ(r6.wyniki[0].statusZgody, StatusZgodyNaSwiadczenieMedyczneEnumMT::PODPISANA);
    EXPECT_TRUE(r6.wyniki[0].dataAkceptacji);

    // The e-mail and SMS flags have different values, so reading one in place of the other would
    // fail the test.
    auto r7 = Read<OdczytKanalowKomunikacjiUslugobiorcyResponse>(
        up, kOpKanaly,
        "<kanalyKomunikacjiUslugobiorcy><ns3:czyPowiadomieniaEmail>true</ns3:czyPowiadomieniaEmail>"
        "<ns3:czyPowiadomieniaSMS>false</ns3:czyPowiadomieniaSMS><ns3:czyKontoIKP>true</ns3:czyKontoIKP>"
        "</kanalyKomunikacjiUslugobiorcy>" + ok);
    ASSERT_TRUE(r7.kanalyKomunikacjiUslugobiorcy);
    EXPECT_TRUE(r7.kanalyKomunikacjiUslugobiorcy->czyKontoIKP);
    EXPECT_TRUE(r7.kanalyKomunikacjiUslugobiorcy->czyPowiadomieniaEmail);
    EXPECT_FALSE(r7.kanalyKomunikacjiUslugobiorcy->czyPowiadomieniaSMS);

    auto r8 = Read<WniosekONadanieUprawnienResponse>(up, kOpZlozWniosek,
                                                     "<wynik><ns2:idWniosku>W-77</ns2:idWniosku></wynik>");
    EXPECT_EQ(r8.wynik.idWniosku, "W-77");

    // A reply that is not the operation's answer is refused with its message.
    try {
        Read<WniosekONadanieUprawnienResponse>(up, kOpAutoryzujWniosek, "");
        ADD_FAILURE() << "no exception";
    } catch (const NiepoprawnaOdpowiedzP1& e) {
        EXPECT_EQ(std::string(e.what()), "Niepoprawna odpowiedź z P1: brak wymaganego elementu wynik");
    }
    // The call is built by hand because Read uses one operation for both sides. Here the envelope
    // answers kOpZlozWniosek while the call expects kOpAutoryzujWniosek, and the reply is refused
    // for that alone.
    WywolanieP1 w;
    w.usluga = Usluga::ESkierowanie;
    w.ns = up;
    w.operacja = kOpAutoryzujWniosek;
    w.elementOdpowiedzi = ElementOdpowiedzi(kOpAutoryzujWniosek);
    try {
        OdczytajOdpowiedzP1(Envelope(up, kOpZlozWniosek, ""), 200, w);
        ADD_FAILURE() << "no exception";
    } catch (const NiepoprawnaOdpowiedzP1& e) {
        EXPECT_EQ(std::string(e.what()), std::string("Niepoprawna odpowiedź z P1: treść nie jest odpowiedzią operacji ") +
                                             kOpAutoryzujWniosek);
    }
}
