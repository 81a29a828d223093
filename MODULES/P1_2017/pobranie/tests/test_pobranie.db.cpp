// The e-referral download for fulfilment on a database made by the updater's
// scripts against the loopback fake of the P1 e-referral service: the
// download's stops and messages, the values shown, the code sent, the
// binding to the registers and its register actions, the decisions written
// as orders with their P1 history rows, and the printout's data.
#include "QelClientDataSet.h"
#include "QelDates.h"
#include "QelEncoding.h"
#include "QelErrors.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dOsoby.h"
#include "QelFieldValues.h"
#include "oDaneWizyty.h"
#include "oSzpitala.h"
#include "dPobyty.h"
#include "oVovarevared.h"
#include "support/StanowiskoPobrania.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

using namespace qel;
using namespace qel::test;

namespace {

// The text of the n-th element of that name (start tag with or without
// attributes); "<none>" when absent.
std::string Element(const std::string& text, const std::string& name, int n = 0)
{
    // Counts matches from 0 in document order, nested ones included. In a k element holding
    // another k with the text KOD1, n = 1 gives KOD1, while n = 0 gives the inner start tag
    // followed by KOD1, because the first end tag found closes the inner one.
    std::size_t p = 0;
    for (int i = 0; i <= n; ++i) {
        p = text.find("<" + name, p);
        // The search also hits longer names that begin with this one, so the character after the
        // name must be a bracket or a space. At the end of the text the index reaches the string's
        // terminating zero, which is neither.
        while (p != std::string::npos && text[p + name.size() + 1] != '>' && text[p + name.size() + 1] != ' ')
            p = text.find("<" + name, p + 1);
        if (p == std::string::npos)
            return "<none>";
        // Steps off the start tag just found; otherwise the next round would find it again.
        if (i < n)
            ++p;
    }
    const std::size_t gt = text.find('>', p);
    const std::size_t end = text.find("</" + name + ">", gt);
    // A start tag without its end tag gives an empty text, which is distinct from the marker for
    // an absent element.
    return end == std::string::npos ? "" : text.substr(gt + 1, end - gt - 1);
}

std::shared_ptr<ScriptedInteraction> Odpowiedzi(std::vector<bool> odpowiedzi, bool domyslna = true)
{
    // The new script replaces the installed one and begins with empty records. Tests install one
    // after Pobrany, so the questions and messages they compare are those of the step under test
    // and not those of the download.
    auto i = std::make_shared<ScriptedInteraction>(std::move(odpowiedzi), domyslna);
    SetUserInteraction(i);
    return i;
}

// The sample without the patient's payer and the provider's contract.
std::string BezPlatnika(std::string doc)
{
    // The dot does not match line ends in this regex grammar, hence the class of space and
    // non-space characters. The lazy star stops at the first end tag, so two separate elements are
    // not joined into one match.
    doc = std::regex_replace(doc, std::regex("<participant typeCode=\"IND\">[\\s\\S]*?</participant>\\r?\\n?"), "");
    return std::regex_replace(doc, std::regex("<extPL:boundedBy[\\s\\S]*?</extPL:boundedBy>\\r?\\n?"), "");
}

std::string ZPaszportem(std::string doc)
{
    // The root and the number are swapped together, since the root says which kind of identifier
    // it is. A document without this exact text makes replace throw, so a changed sample fails
    // here and not in a later comparison.
    const std::string pesel = "root=\"2.16.840.1.113883.3.4424.1.1.616\" extension=\"85030512346\"";
    doc.replace(doc.find(pesel), pesel.size(), "root=\"2.16.840.1.113883.4.330.826\" extension=\"AB123456\"");
    return doc;
}

// The sample naming another provider and another doctor than the registers hold.
std::string ZInnymi(std::string doc)
{
    // The nine leading digits change and the ending 00012 stays, so the short REGON expected later
    // is 999999999. The new doctor number has a matching leading check digit: 3*1 + 4*2 + 5*3 +
    // 6*4 + 7*5 + 8*6 = 133, and 133 mod 11 is 1.
    doc = std::regex_replace(doc, std::regex("01234567800012"), "99999999900012");
    return std::regex_replace(doc, std::regex("extension=\"1234567\""), "extension=\"1345678\"");
}

// Without the territorial code the patient register would check.
std::string BezTeryt(std::string doc)
{
    // Takes the line end along with the element, so no empty line is left behind.
    return std::regex_replace(doc, std::regex("<censusTract>[^<]*</censusTract>\\r?\\n?"), "");
}

std::string ZOpiekunem(std::string doc, const std::string& pesel)
{
    const std::string koniec = "</birthTime>";
    std::string::size_type p = doc.find("<birthTime");
    // Moves p just past the bracket that ends the first birthTime tag; the guardian is inserted
    // there, ahead of whatever follows the tag.
    p = doc.find('>', p) + 1;
    doc.insert(p, "\n<guardian><id root=\"2.16.840.1.113883.3.4424.1.1.616\" extension=\"" + pesel +
                      "\" displayable=\"true\"/><guardianPerson><name><given>Piotr</given><family>Nowak</family>"
                      "</name></guardianPerson></guardian>");
    return doc;
}

// Joins a fresh station with a fixed clock and a captured log. Decyzja and Akcja repeat the order
// in which the dialog drives the object: the questions and calls before the transaction, the
// writes inside it, the follow-up after its commit. The objects made here capture the fixture, so
// they must stay local to the test body.
class PobranieSkierowaniaTest : public ::testing::Test {
protected:
    // The interaction is global, so it is removed here; otherwise one test's script would still
    // answer in the next.
    void TearDown() override { SetUserInteraction(nullptr); }

    StanowiskoPobrania s;
    // The fixed now of the object, 2021-03-08 10:15:00. It comes back in the order's execution
    // date, in the history comment and in the log line of a failed write.
    TDateTime teraz = EncodeDate(2021, 3, 8) + EncodeTime(10, 15, 0, 0);
    std::vector<std::string> log;

    std::unique_ptr<TobjPobranieSkierowaniaZP1> Obiekt()
    {
        // Starts from the station's context and replaces the clock and the log, so times can be
        // compared exactly and log lines counted.
        auto k = s.Kontekst();
        k.zegar = [this] { return teraz; };
        k.log = [this](const std::string& l) { log.push_back(l); };
        return s.Obiekt(std::move(k));
    }
    // A sample read: the object after a download that answered Yes.
    std::unique_ptr<TobjPobranieSkierowaniaZP1> Pobrany(const std::string& dokument, const std::string& klucz = "KS9")
    {
        auto obj = Obiekt();
        // The reply has to be in place before Pobierz, which makes the call at once and asks one
        // question.
        s.fake.Reply(OdpowiedzDoRealizacji(dokument, klucz));
        auto i = Odpowiedzi({true});
        // The checks are EXPECT because an ASSERT returns without a value and cannot stand in a
        // function that returns the object. A failed download therefore still returns its object
        // to the test.
        EXPECT_TRUE(obj->Pobierz("KLUCZ1", "", "", ""));
        EXPECT_EQ(i->errors, std::vector<std::string>{});
        return obj;
    }
    Variant Wartosc(const std::string& sql, const std::vector<Variant>& p = {})
    {
        // Returns the first column of the first row, or a null Variant when there is no row, so a
        // comparison with an empty text also covers a missing record.
        TQelClientDataSet q;
        q.SetProvider(s.system->NewProvider());
        const DataSetField* f = q.QuickExecSQL(sql, "", p);
        (void)f;
        Variant v = q.IsEmpty() ? Variant() : q.Fields(0).Value();
        // The provider pointer is taken while the query is open, and the provider is freed after
        // Close, when the data set no longer uses it. The value has been read into v before that.
        TQelSqlProvider* pr = static_cast<TQelSqlProvider*>(q.Provider());
        q.Close();
        s.system->FreeProvider(pr);
        return v;
    }
    // The decision as the dialog's database action runs it.
    bool Decyzja(TobjPobranieSkierowaniaZP1& obj, bool przyjecie, const std::string& jednostka,
                 const std::vector<std::string>& komentarz)
    {
        // A false result and a SilentAbort both mean that the decision was stopped, and both
        // become false. Other exceptions pass through, and the tests for a missing unit or another
        // current patient catch them.
        try {
            if (!obj.PrzedDecyzja(przyjecie, jednostka, false, komentarz))
                return false;
        } catch (const SilentAbort&) {
            return false;
        }
        // When the write throws, the transaction is left by the exception and PoDecyzji is not
        // reached, so the follow-up runs only for a decision that was recorded.
        s.system->RunTransaction([&] { obj.ZarejestrujDecyzje(); });
        obj.PoDecyzji();
        return true;
    }
    // A register's database action.
    void Akcja(const std::function<void()>& przed, const std::function<void()>& wewnatrz,
               const std::function<void()>& po)
    {
        // An exception from the first step prevents the transaction, and one from the transaction
        // prevents the last step.
        przed();
        s.system->RunTransaction(wewnatrz);
        po();
    }
};

// Four parts split by a bar. The third, 10, comes back as P1_DO_ZAKLADU in the acceptance test.
// The fourth is the code VIII that is compared with the referral's; the speciality case uses 7950
// there.
const std::string kJednostka = "01|003|10|1010";

// Each stop of the download shows its one message and leaves the dialog not
// read with every page empty; a referral refused earlier ("P1_OD") is no
// duplicate, one taken for fulfilment is.
TEST_F(PobranieSkierowaniaTest, ADownloadThatStopsShowsItsMessageAndNothingElse)
{
    const std::string doc = PrzykladSkierowania("skierowanie_specjalistyka.xml");
    // The three orders differ in kind. KS-OLD and KS-OD share the status WYSTAWIONE, yet the first
    // blocks the download and the second does not, so it is the kind that decides and not the
    // status.
    s.db.Insert("ZLECENIA", {{"KLUCZ", Variant(501)}, {"PACJENT", Variant(1000)}, {"P1_KLUCZ", Variant("KS-RL")},
                             {"P1_RODZAJ", Variant("P1_RL")}, {"P1_STATUS", Variant("U_REALIZATORA")}});
    s.db.Insert("ZLECENIA", {{"KLUCZ", Variant(502)}, {"PACJENT", Variant(1000)}, {"P1_KLUCZ", Variant("KS-OLD")},
                             {"P1_RODZAJ", Variant("ZP1")}, {"P1_STATUS", Variant("WYSTAWIONE")}});
    s.db.Insert("ZLECENIA", {{"KLUCZ", Variant(503)}, {"PACJENT", Variant(1000)}, {"P1_KLUCZ", Variant("KS-OD")},
                             {"P1_RODZAJ", Variant("P1_OD")}, {"P1_STATUS", Variant("WYSTAWIONE")}});
    struct Przypadek {
        const char* nazwa;
        std::string klucz, kod, pin, pesel;
        std::string odpowiedz;   // empty: nothing asked of P1
        std::string blad;
    };
    // The first case has the PIN 1234 without a PESEL, which counts as no code at all. The error
    // case expects the heading followed by one line made of the major code, an arrow and the
    // message, with a break before and after it.
    const Przypadek przypadki[] = {
        {"no code", "", "", "1234", "", "", kBrakKodowSkierowania},
        {"errors", "K", "", "", "", OdpowiedzBledu("Brak skierowania"),
         std::string(kBledyPobieraniaSkierowania) + "\n\rurn:csioz:p1:kodBleduMajor:bladWewnetrzny -> Brak skierowania\n\r"},
        {"no key", "K", "", "", "", OdpowiedzDoRealizacji(doc, ""), kBrakKluczaSkierowania},
        {"taken for fulfilment", "K", "", "", "", OdpowiedzDoRealizacji(doc, "KS-RL"), kSkierowanieZarejestrowane},
        {"the older kind", "K", "", "", "", OdpowiedzDoRealizacji(doc, "KS-OLD"), kSkierowanieZarejestrowane},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.nazwa);
        auto obj = Obiekt();
        // The station and its fake serve all the cases, so the requests are counted as a
        // difference: 0 where the input already stops the download, 1 where P1 had to answer
        // first.
        const std::size_t przed = s.fake.Requests().size();
        if (!c.odpowiedz.empty())
            s.fake.Reply(c.odpowiedz);
        auto i = Odpowiedzi({true});
        EXPECT_FALSE(obj->Pobierz(c.klucz, c.kod, c.pin, c.pesel));
        EXPECT_EQ(i->errors, std::vector<std::string>{c.blad});
        // No information message either: the one about a downloaded referral belongs to success.
        EXPECT_EQ(i->infos, std::vector<std::string>{});
        EXPECT_EQ(s.fake.Requests().size() - przed, c.odpowiedz.empty() ? 0u : 1u);
        EXPECT_FALSE(obj->Odczytano());
        EXPECT_EQ(obj->WszystkiePokazane(), (std::map<std::string, std::string>{}));
        // -1 means that no search was made, while 0 means that a search found nothing. A stopped
        // download has to leave -1, or the dialog would look as if the patient had been looked
        // for.
        EXPECT_EQ(obj->FPacjent, -1);
        EXPECT_EQ(obj->FFirma, -1);
    }
    // A refused one is downloaded again.
    auto obj = Pobrany(doc, "KS-OD");
    EXPECT_TRUE(obj->Odczytano());
}

// The access code wins over the PIN with PESEL; the PIN followed by the
// PESEL goes only without it; the key alone sends no code.
TEST_F(PobranieSkierowaniaTest, TheAccessCodeWinsOverThePinWithPesel)
{
    const std::string doc = PrzykladSkierowania("skierowanie_specjalistyka.xml");
    struct Przypadek {
        std::string klucz, kod, pin, pesel, wyslanyKlucz, wyslanyKod;
    };
    // The first case fills the code, the PIN and the PESEL, and only KOD1 may be sent. In the
    // second, 1234 and 85030512346 are joined without a separator into 123485030512346.
    const Przypadek przypadki[] = {
        {"", "KOD1", "1234", "85030512346", "<none>", "KOD1"},
        {"", "", "1234", "85030512346", "<none>", "123485030512346"},
        {"KLUCZ7", "", "", "", "KLUCZ7", "<none>"},
    };
    for (std::size_t n = 0; n < std::size(przypadki); ++n) {
        const Przypadek& c = przypadki[n];
        SCOPED_TRACE(n);
        auto obj = Obiekt();
        s.fake.Reply(OdpowiedzDoRealizacji(doc));
        auto i = Odpowiedzi({true});
        EXPECT_TRUE(obj->Pobierz(c.klucz, c.kod, c.pin, c.pesel));
        const std::string body = s.fake.Requests().back().body;
        // Index 1 because the request nests an element in another of the same name and the value
        // is in the inner one. When the inner one is missing, the marker for an absent element
        // comes back.
        EXPECT_EQ(Element(body, "kodSkierowania", 1), c.wyslanyKod);
        EXPECT_EQ(Element(body, "kluczSkierowania", 1), c.wyslanyKlucz);
        EXPECT_EQ(i->questions, std::vector<std::string>{kCzyPobracSkierowanie});
        EXPECT_EQ(i->infos, std::vector<std::string>{kSkierowaniePobrane});
        EXPECT_EQ(s.fake.Requests().back().problems, std::vector<std::string>{});
    }
}

// The typed code and PIN go to P1 and nowhere else: not to the dump of the
// request, not kept by the exchange after the call.
TEST_F(PobranieSkierowaniaTest, TheCodeAndThePinNeverReachADump)
{
    qel::testing::TempDir zrzuty;
    // Replaces the folder's permissions by the owner's alone, dropping those of the group and of
    // others.
    std::filesystem::permissions(zrzuty.path(), std::filesystem::perms::owner_all);
    // Set before the object is made, because the dump folder is taken over when the settings for
    // its exchange are built.
    s.zrzuty = zrzuty.path().string();
    auto obj = Obiekt();
    s.fake.Reply(OdpowiedzDoRealizacji(PrzykladSkierowania("skierowanie_specjalistyka.xml")));
    Odpowiedzi({true});
    ASSERT_TRUE(obj->Pobierz("", "", "7391", "85030512346"));
    // The fake must receive the full code, the PIN 7391 followed by the PESEL. This shows that the
    // masking checked below touches the dump and not the message itself.
    EXPECT_EQ(Element(s.fake.Requests().back().body, "kodSkierowania", 1), "739185030512346");
    const std::string zrzut = ReadFileBytes((zrzuty.path() / "Request.xml").string());
    EXPECT_EQ(Element(zrzut, "kodSkierowania", 1), "****");
    // Searches the whole dump for the PIN, since a masked element alone would not show that the
    // digits are absent elsewhere in it.
    EXPECT_EQ(zrzut.find("7391"), std::string::npos);
    EXPECT_EQ(obj->dmE_skierowania()->KodSkierowania(), "");
}

// A downloaded referral is shown on its three pages and bound to the
// registers by its identifiers: the patient by PESEL, the doctor by NPWZ,
// the firm by REGON-14 and, for the own firm, its unit by code VII.
TEST_F(PobranieSkierowaniaTest, ADownloadedReferralIsShownAndBoundToTheRegisters)
{
    auto obj = Pobrany(PrzykladSkierowania("skierowanie_specjalistyka.xml"));
    // The keys are the names of the controls. The empty texts matter as well: the sample has no
    // guardian and no earlier comments, and those fields must be blank. The speciality stays
    // joined as 0701_0713 here; it is split when a doctor is created from it.
    const std::map<std::string, std::string> oczekiwane = {
        {"PNazwisko", "Nowak"}, {"PImie1", "Anna"}, {"PImie2", "Maria"}, {"PTypIdent", "Pesel"},
        {"PIdent", "85030512346"}, {"PPLec", "Kobieta"}, {"PDataUrodzenia", "1985-03-05"},
        {"PKodPoczt", "02-001"}, {"PMiejscowosc", "Warszawa"}, {"PDom", "12"}, {"PLokal", "4"}, {"PNFZ", "07"},
        {"FPodmiot", kPodmiotLeczniczy}, {"FRegon", "01234567800012"}, {"FNFZ", "07"}, {"FNFZIdent", "2021"},
        {"ZNazwa", "Poradnia Alergologiczna"}, {"ZKod_VII", "003"}, {"LNazwisko", "Kowalski"}, {"LImiona", "Jan"},
        {"LTytul", "lek."}, {"LNrPrawa", "1234567"}, {"LKodSpec", "0701_0713"},
        {"RolaBiznesowa", "LEKARZ_LEK_DENTYSTA_FELCZER"}, {"ONazwisko", ""}, {"OIdent", ""},
        {"SONazwImie", ""}, {"SLekarz", "Kowalski Jan"}, {"sZaklad", "Poradnia Alergologiczna"},
        {"WczesniejszeKomentarze", ""}};
    for (const auto& [nazwa, wartosc] : oczekiwane)
        EXPECT_EQ(obj->Pokazane(nazwa), wartosc) << nazwa;
    EXPECT_EQ(obj->Pokazane("SPNazwImie"), "Nowak Anna");
    EXPECT_EQ(obj->FPacjent, 1000);
    // The referral names no guardian and the registered patient has none, so nothing was searched
    // and the value is -1, not 0.
    EXPECT_EQ(obj->FOpiekun, -1);
    EXPECT_EQ(obj->FLekarz, 100);
    EXPECT_EQ(obj->FFirma, 1);
    EXPECT_EQ(obj->FZaklad, 10);
    EXPECT_EQ(obj->KluczSkierowania(), "KS9");
    // The states are read with at, which throws for an unknown name, so a state that is missing
    // from the map fails the test instead of passing as false.
    const auto stany = obj->StanyFormy();
    EXPECT_TRUE(stany.at("ODCZYTANO"));
    EXPECT_TRUE(stany.at("SADANEPACJENTA"));
    EXPECT_TRUE(stany.at("ZGODNOSCDANYCHPACJENTA"));
    EXPECT_FALSE(stany.at("SADANEOPIEKUNA"));

    // Not found: the "W systemie" texts; the unit only for the own firm.
    s.db.Exec("UPDATE PACJENCI SET PESEL = '70010112345' WHERE KLUCZ = 1000");
    // The doctor and the provider are made unknown by changing the document, the patient by
    // changing the register above, so all three searches run and miss.
    auto brak = Pobrany(ZInnymi(PrzykladSkierowania("skierowanie_specjalistyka.xml")));
    EXPECT_EQ(brak->Pokazane("SPNazwImie"), kNieOdnalezionoPacjenta);
    EXPECT_EQ(brak->Pokazane("SLekarz"), kNieOdnalezionoLekarza);
    EXPECT_EQ(brak->Pokazane("SFirma"), kNieOdnalezionoFirmy);
    EXPECT_EQ(brak->FPacjent, 0);
    EXPECT_EQ(brak->FLekarz, 0);
    EXPECT_EQ(brak->FFirma, 0);
    // The unit keeps -1 because its search is skipped when the firm is not the own one; the
    // patient, the doctor and the firm have 0 because they were searched for.
    EXPECT_EQ(brak->FZaklad, -1);
}

// An urgent referral ends its description with the priority line; the
// earlier comments are shown.
TEST_F(PobranieSkierowaniaTest, AnUrgentReferralEndsItsDescriptionWithThePriority)
{
    auto obj = Obiekt();
    s.fake.Reply(OdpowiedzDoRealizacji(PrzykladSkierowania("skierowanie_badanie_pilne.xml"), "KS9",
                                       KomentarzP1("1234567", "2021-03-05T09:00:00Z", "Pilne")));
    Odpowiedzi({true});
    ASSERT_TRUE(obj->Pobierz("K", "", "", ""));
    const TP1_Zlecenie& z = *obj->P1_Zlecenie();
    // The expected text is put together from the parsed order: the description, an empty line, the
    // purpose, both with plain line feeds, then another empty line and the priority text. Line
    // ends of the document must therefore be converted before the text is shown.
    EXPECT_EQ(obj->Pokazane("SOpis"), ReplaceAllText(z.Opis() + "\n\n" + z.CelWykonano(), "\r\n", "\n") + "\n\n" +
                                          kPilneZlecenie);
    // Computed with the format the station sets as formatCzasu, so the expectation follows the
    // same conversion as the shown time.
    const std::string t = FormatDateTime("yyyy-mm-dd hh:nn", IsoToDateTime("2021-03-05T09:00:00Z", 0));
    EXPECT_EQ(obj->Pokazane("WczesniejszeKomentarze"), t + " -> lek. 1234567\n\nPilne");

    // Not urgent: no such line.
    auto zwykle = Pobrany(PrzykladSkierowania("skierowanie_specjalistyka.xml"));
    EXPECT_EQ(zwykle->Pokazane("SOpis").find(kPilneZlecenie), std::string::npos);
}

TEST(ZgodnoscIdentyfikatora, TheChosenRecordMustNotNameAnotherIdentifier)
{
    struct Przypadek {
        const char *typ, *ident, *pesel, *typDowodu, *dowod, *wynik;
    };
    // A conflict needs the same kind of identifier on both sides, both filled and different. PESEL
    // 85030512346 against 70010112345 conflicts, but against an empty one it does not. Passport
    // AB123456 against XY999 conflicts when the record's document type is 2, and with type 1 the
    // numbers are not compared. The last row has an identifier type other than P or 2, and nothing
    // is compared.
    const Przypadek przypadki[] = {
        {"P", "85030512346", "85030512346", "", "", ""},
        {"P", "85030512346", "70010112345", "", "", kNiezgodnoscPesel},
        {"P", "85030512346", "", "2", "AB1", ""},
        {"P", "", "70010112345", "", "", ""},
        {"2", "AB123456", "", "2", "AB123456", ""},
        {"2", "AB123456", "70010112345", "2", "XY999", kNiezgodnoscPaszportow},
        {"2", "AB123456", "", "1", "XY999", ""},
        {"2", "AB123456", "", "2", "", ""},
        {"1", "ABC", "70010112345", "2", "XY", ""},
    };
    for (const Przypadek& c : przypadki)
        EXPECT_EQ(ZgodnoscIdentyfikatora(c.typ, c.ident, c.pesel, c.typDowodu, c.dowod), c.wynik)
            << c.typ << " " << c.ident << " " << c.pesel << " " << c.dowod;
}

// A passport binds the patient by TypDowodu "2" and dowod; a patient with a
// guardian in the register shows that guardian.
TEST_F(PobranieSkierowaniaTest, APassportMatchesAndARegisteredGuardianIsShown)
{
    // The PESEL is null, so this patient can be found through the document type and number alone.
    s.db.Pacjent({{"PESEL", Variant()}, {"TYPDOWODU", Variant("2")}, {"DOWOD", Variant("AB123456")},
                  {"NAZWISKO", Variant("Smith")}},
                 1001);
    s.db.Pacjent({{"PESEL", Variant("60010112346")}, {"NAZWISKO", Variant("Opiekun")}, {"IMIE", Variant("Piotr")}},
                 1002);
    // UBEZPIECZENIE B with the key in UBEZPIECZYCIEL is the link that marks 1002 as the guardian.
    // The document itself names none, so the guardian shown below can come only from this link.
    s.db.Exec("UPDATE PACJENCI SET UBEZPIECZENIE = 'B', UBEZPIECZYCIEL = 1002 WHERE KLUCZ = 1001");
    auto obj = Pobrany(ZPaszportem(PrzykladSkierowania("skierowanie_specjalistyka.xml")));
    EXPECT_EQ(obj->Pokazane("PTypIdent"), "Paszport");
    EXPECT_EQ(obj->FPacjent, 1001);
    EXPECT_EQ(obj->FOpiekun, 1002);
    EXPECT_EQ(obj->Pokazane("SONazwImie"), "Opiekun Piotr");
    // Tells that the patient already has a guardian attached in the register, as opposed to one
    // merely named by the referral.
    EXPECT_TRUE(obj->StanyFormy().at("JESTUBEZPIECZYCIEL"));
    EXPECT_TRUE(obj->StanyFormy().at("ZGODNOSCDANYCHPACJENTA"));
}

// A chosen patient with another PESEL is refused; one without identifier is
// bound, and after the patient form the automatic match takes over again.
TEST_F(PobranieSkierowaniaTest, ALookUpBindsOnlyAnAgreeingPatientAndThePatientFormReturnsToTheMatch)
{
    // One candidate with a conflicting PESEL and one without any: the first has to be refused, the
    // second may be chosen.
    s.db.Pacjent({{"PESEL", Variant("70010112345")}, {"NAZWISKO", Variant("Inny")}}, 1003);
    s.db.Pacjent({{"PESEL", Variant()}, {"NAZWISKO", Variant("Bezpesela")}}, 1004);
    auto obj = Pobrany(PrzykladSkierowania("skierowanie_specjalistyka.xml"));
    EXPECT_EQ(obj->SzukanyPacjent(), "Nowak Anna");
    auto i = Odpowiedzi({});
    EXPECT_FALSE(obj->WybierzPacjenta(1003));
    EXPECT_EQ(i->errors, std::vector<std::string>{kNiezgodnoscPesel});
    // A refused choice leaves the earlier binding in place and does not clear it.
    EXPECT_EQ(obj->FPacjent, 1000);
    EXPECT_TRUE(obj->WybierzPacjenta(1004));
    EXPECT_EQ(obj->FPacjent, 1004);
    // The chosen patient does not contradict the referral, but without an identifier the agreement
    // is not confirmed either, so the state is false although the patient is bound.
    EXPECT_FALSE(obj->StanyFormy().at("ZGODNOSCDANYCHPACJENTA"));
    // Repeats the search by the referral's PESEL, so a choice made by hand is not kept: 1004 gives
    // way to 1000.
    obj->PoPokazaniuPacjenta();
    EXPECT_EQ(obj->FPacjent, 1000);
    // Without a patient of that PESEL the match gives 0.
    EXPECT_TRUE(obj->WybierzPacjenta(1004));
    // With the PESEL gone from patient 1000, the search started by WyczyscPacjenta has nothing to
    // find and replaces the manual choice by 0.
    s.db.Exec("UPDATE PACJENCI SET PESEL = NULL WHERE KLUCZ = 1000");
    obj->WyczyscPacjenta();
    EXPECT_EQ(obj->FPacjent, 0);
    EXPECT_EQ(obj->Pokazane("SPNazwImie"), kNieOdnalezionoPacjenta);
}

// The patient and the guardian created from the referral: names, identifier,
// address and branch; the guardian's sex from the PESEL, attached to the
// patient in the same write.
TEST_F(PobranieSkierowaniaTest, ThePatientAndTheGuardianAreCreatedFromTheReferral)
{
    // Patient 1000 gets another PESEL so that the search misses and the create action has
    // something to do.
    s.db.Exec("UPDATE PACJENCI SET PESEL = '70010112345' WHERE KLUCZ = 1000");
    std::string doc = BezTeryt(PrzykladSkierowania("skierowanie_specjalistyka.xml"));
    // The sample's PESEL does not have a matching last digit, and the new one does. With the
    // weights 1, 3, 7, 9 repeated, 8503051234 gives 105, so the check digit is 10 - 5 = 5.
    doc = std::regex_replace(doc, std::regex("85030512346"), "85030512345");
    auto obj = Pobrany(ZOpiekunem(doc, "60010112359"));
    ASSERT_EQ(obj->FPacjent, 0);
    // 0 and not -1: the document now names a guardian, who was searched for and not found.
    ASSERT_EQ(obj->FOpiekun, 0);
    auto i = Odpowiedzi({true, true});
    // The patient comes first, because creating the guardian also attaches him to that patient,
    // who needs a key by then.
    Akcja([&] { obj->PacNowyPrzed(); }, [&] { obj->PacNowyWewnatrz(); }, [&] { obj->PacNowyPo(); });
    ASSERT_GT(obj->FPacjent, 0);
    const std::int64_t p = obj->FPacjent;
    // Joining the columns checks them in one comparison; a null in one of them makes the whole
    // expression null, so a field that was not filled cannot go unnoticed.
    EXPECT_EQ(Wartosc("SELECT NAZWISKO || '|' || IMIE || '|' || DRUGIEIMIE || '|' || PESEL || '|' || ADRKODPOCZTOWY "
                      "|| '|' || ADRMIEJSCOWOSC || '|' || ADRDOM || '|' || ADRLOKAL || '|' || KASACHORYCH FROM PACJENCI "
                      "WHERE KLUCZ = ?",
                      {Variant(p)})
                  .AsString(),
              "Nowak|Anna|Maria|85030512345|02-001|Warszawa|12|4|07");
    Akcja([&] { obj->OpUtworzPrzed(); }, [&] { obj->OpUtworzWewnatrz(); }, [&] { obj->OpUtworzPo(); });
    ASSERT_GT(obj->FOpiekun, 0);
    // The sex is not in the inserted guardian element. The tenth digit of 60010112359 is 5, an odd
    // number, which means a man, hence M.
    EXPECT_EQ(Wartosc("SELECT NAZWISKO || '|' || IMIE || '|' || PESEL || '|' || PLEC FROM PACJENCI WHERE KLUCZ = ?",
                      {Variant(obj->FOpiekun)})
                  .AsString(),
              "Nowak|Piotr|60010112359|M");
    // Checks the attachment on the patient's row, where the link is kept, and not on the
    // guardian's.
    EXPECT_EQ(Wartosc("SELECT UBEZPIECZENIE || '|' || UBEZPIECZYCIEL FROM PACJENCI WHERE KLUCZ = ?", {Variant(p)})
                  .AsString(),
              "B|" + std::to_string(obj->FOpiekun));
    EXPECT_EQ(i->questions, (std::vector<std::string>{"Czy utworzyć dane pacjenta w systemie ?",
                                                      "Czy utworzyć dane opiekuna w systemie ?"}));
    EXPECT_EQ(i->infos, (std::vector<std::string>{"Dane pacjenta utworzono",
                                                  "Dane opiekuna utworzono i przypisano go do pacjenta"}));
}

// A guardian found by the referral's identifier is attached to the patient.
TEST_F(PobranieSkierowaniaTest, AFoundGuardianIsAttachedToThePatient)
{
    // The register gets the same PESEL that the document is given below, so this time the patient
    // is found and only the guardian has to be attached.
    s.db.Exec("UPDATE PACJENCI SET PESEL = '85030512345', MSZKODTERYT = NULL WHERE KLUCZ = 1000");
    s.db.Pacjent({{"PESEL", Variant("60010112359")}, {"NAZWISKO", Variant("Nowak")}, {"IMIE", Variant("Piotr")}}, 1002);
    std::string doc = BezTeryt(PrzykladSkierowania("skierowanie_specjalistyka.xml"));
    doc = std::regex_replace(doc, std::regex("85030512346"), "85030512345");
    auto obj = Pobrany(ZOpiekunem(doc, "60010112359"));
    ASSERT_EQ(obj->FPacjent, 1000);
    ASSERT_EQ(obj->FOpiekun, 1002);
    EXPECT_EQ(obj->Pokazane("SONazwImie"), "Nowak Piotr");
    // The guardian is found by the referral's identifier, yet the patient's row does not point to
    // him; finding does not attach.
    EXPECT_FALSE(obj->StanyFormy().at("JESTUBEZPIECZYCIEL"));
    auto i = Odpowiedzi({true});
    Akcja([&] { obj->OpPodlaczPrzed(); }, [&] { obj->OpPodlaczWewnatrz(); }, [&] { obj->OpPodlaczPo(); });
    EXPECT_EQ(Wartosc("SELECT UBEZPIECZENIE || '|' || UBEZPIECZYCIEL FROM PACJENCI WHERE KLUCZ = 1000").AsString(),
              "B|1002");
    EXPECT_EQ(i->questions, std::vector<std::string>{"Czy przypisać opiekuna do pacjenta ?"});
    EXPECT_EQ(i->infos, std::vector<std::string>{"Opiekuna przypisano do pacjenta"});
    // The state follows the write at once, without a new download.
    EXPECT_TRUE(obj->StanyFormy().at("JESTUBEZPIECZYCIEL"));
}

// A doctor without NPWZ, answered Yes, gets group "L" and the referral's
// number; one with another number is refused; a created doctor has the
// speciality codes split at "_".
TEST_F(PobranieSkierowaniaTest, TheDoctorIsBoundByNpwzOrGivenIt)
{
    // Group A and an empty number let the test see both changes that the binding makes. Doctor 102
    // has a number different from the referral's and must be refused.
    s.db.Osoba({{"KLUCZ", Variant(101)}, {"SYMBOL", Variant()}, {"GRUPA", Variant("A")}, {"NAZWISKO", Variant("Bez")},
                {"PLEC", Variant("K")},
                {"PESEL", Variant("70010112346")}});
    s.db.Osoba({{"KLUCZ", Variant(102)}, {"SYMBOL", Variant("7777777")}, {"NAZWISKO", Variant("Inny")},
                {"PESEL", Variant("70010112347")}});
    auto obj = Pobrany(ZInnymi(PrzykladSkierowania("skierowanie_specjalistyka.xml")));
    ASSERT_EQ(obj->FLekarz, 0);
    // One Yes is enough: the refusal of doctor 102 shows an error without a question, and the
    // question comes for doctor 101.
    auto i = Odpowiedzi({true});
    EXPECT_FALSE(obj->WybierzLekarza(102));
    EXPECT_EQ(i->errors, std::vector<std::string>{kNiezgodnoscNpwz});
    EXPECT_EQ(obj->FLekarz, 0);
    EXPECT_TRUE(obj->WybierzLekarza(101));
    EXPECT_EQ(i->questions.back(), "Bez Jan\n\rnie ma podanego numeru NPWZ\n\rCzy przypisać mu/jej numer NPWZ ze skierowania ?");
    EXPECT_EQ(obj->FLekarz, 101);
    // The write is done by WybierzLekarza itself, without one of the fixture's action wrappers.
    EXPECT_EQ(Wartosc("SELECT GRUPA || '|' || SYMBOL FROM OSOBY WHERE KLUCZ = 101").AsString(), "L|1345678");
    EXPECT_EQ(i->infos, std::vector<std::string>{"Pobrano dane lekarza"});

    // Takes the number away again, so the second download finds no doctor and the create action
    // can be tested with the same document.
    s.db.Exec("UPDATE OSOBY SET SYMBOL = NULL WHERE KLUCZ = 101");
    auto nowy = Pobrany(ZInnymi(PrzykladSkierowania("skierowanie_specjalistyka.xml")));
    ASSERT_EQ(nowy->FLekarz, 0);
    auto j = Odpowiedzi({true});
    Akcja([&] { nowy->LekUtworzPrzed(); }, [&] { nowy->LekUtworzWewnatrz(); }, [&] { nowy->LekUtworzPo(); });
    ASSERT_GT(nowy->FLekarz, 0);
    // The shown 0701_0713 becomes 0701 in SPEC1 and 0713 in SPEC2.
    EXPECT_EQ(Wartosc("SELECT NAZWISKO || '|' || IMIE || '|' || GRUPA || '|' || SYMBOL || '|' || SPEC1 || '|' || "
                      "SPEC2 FROM OSOBY WHERE KLUCZ = ?",
                      {Variant(nowy->FLekarz)})
                  .AsString(),
              "Kowalski|Jan|L|1345678|0701|0713");
    EXPECT_EQ(j->infos, std::vector<std::string>{"Utworzono dane lekarza"});
}

// A firm created from the referral gets one unit row with KOD_VIII "0000";
// a chosen firm without REGON, answered Yes, gets the referral's numbers
// and the unit row only when missing; another REGON is refused.
TEST_F(PobranieSkierowaniaTest, TheFirmIsCreatedOrGivenTheReferralsRegonWithItsUnit)
{
    // The test data uses small fixed keys, 1 and 7 among them. Starting the sequence at 100 keeps
    // the created firm's key away from them.
    s.db.Exec("ALTER SEQUENCE GEN_FIRMY RESTART WITH 100");
    const std::string doc = ZInnymi(PrzykladSkierowania("skierowanie_specjalistyka.xml"));
    auto obj = Pobrany(doc);
    ASSERT_EQ(obj->FFirma, 0);
    auto i = Odpowiedzi({true});
    Akcja([&] { obj->FrmUtworzPrzed(); }, [&] { obj->FrmUtworzWewnatrz(); }, [&] { obj->FrmUtworzPo(); });
    ASSERT_GT(obj->FFirma, 1);
    const Variant f(obj->FFirma);
    // The short REGON is the first nine digits of 99999999900012. The name is compared with the
    // shown one, so the sample's text need not be repeated here.
    EXPECT_EQ(Wartosc("SELECT REGON || '|' || REGON14 || '|' || TYP_SWD || '|' || NAZWA FROM FIRMY WHERE KLUCZ = ?", {f})
                  .AsString(),
              "999999999|99999999900012|PL|" + obj->Pokazane("FNazwa"));
    // The aggregates fit the count and the contents into one value; with a count of 1, each MIN is
    // simply that row's value.
    EXPECT_EQ(Wartosc("SELECT COUNT(*) || '|' || MIN(KOD_VII) || '|' || MIN(KOD_VIII) || '|' || MIN(NAZWA) FROM "
                      "ZAKLADY_FIRM WHERE FIRMA = ?",
                      {f})
                  .AsString(),
              "1|003|0000|Poradnia Alergologiczna");
    EXPECT_EQ(i->infos, std::vector<std::string>{"Utworzono dane firmy"});

    // Another firm without REGON chosen: the numbers and one unit row.
    s.db.Exec("UPDATE FIRMY SET REGON14 = NULL, REGON = NULL WHERE KLUCZ = ?", {f});
    s.db.Insert("FIRMY", {{"KLUCZ", Variant(7)}, {"NAZWA", Variant("Obca")}, {"REGON", Variant("888888888")}});
    auto wyb = Pobrany(doc);
    auto j = Odpowiedzi({true});
    EXPECT_FALSE(wyb->WybierzFirme(7));
    EXPECT_EQ(j->errors, std::vector<std::string>{kNiezgodnoscRegon});
    EXPECT_TRUE(wyb->WybierzFirme(obj->FFirma));
    EXPECT_EQ(wyb->FFirma, obj->FFirma);
    EXPECT_EQ(Wartosc("SELECT REGON || '|' || REGON14 FROM FIRMY WHERE KLUCZ = ?", {f}).AsString(),
              "999999999|99999999900012");
    // Still 1: the firm kept its unit row from the creation, and the choice must not add a second
    // one.
    EXPECT_EQ(Wartosc("SELECT COUNT(*) FROM ZAKLADY_FIRM WHERE FIRMA = ?", {f}).AsInteger(), 1);
    EXPECT_EQ(j->infos, std::vector<std::string>{"Pobrano dane firmy"});
}

// The refusal: P1 told first, then the stay, the order (STAN "R", WYK_DATA
// now, "P1_OD") and its history row ("ODM", "WYSTAWIONE"); with no payer
// anywhere the payer is "P".
TEST_F(PobranieSkierowaniaTest, TheRefusalIsSentAndRecordedAsAnOrderWithItsHistoryRow)
{
    auto obj = Pobrany(BezPlatnika(PrzykladSkierowania("skierowanie_specjalistyka.xml")));
    // The download has already used its own reply; this one answers the refusal.
    s.fake.Reply(kSukcesP1);
    auto i = Odpowiedzi({true});
    // Two comment lines, so that the way they are joined can be checked in the history row and in
    // the request.
    ASSERT_TRUE(Decyzja(*obj, false, "", {"Brak wolnych", "terminów"}));
    EXPECT_EQ(i->questions, std::vector<std::string>{kCzyWyslacOdmowe});
    const auto q = s.fake.Requests().back();
    EXPECT_EQ(q.operation, "odmowaPrzyjeciaDoRealizacjiSkierowania");
    EXPECT_EQ(q.problems, std::vector<std::string>{});
    const std::int64_t z = obj->KluczZlecenia();
    ASSERT_GT(z, 0);
    // RODZAJ, TYP, PODSTAWA and PRZYPADEK are joined without separators and read KTS1. The SKR
    // columns describe the referring side by its register keys, doctor 100 and firm 1, and by the
    // unit code 003.
    EXPECT_EQ(Wartosc("SELECT PACJENT || '|' || STAN || '|' || P1_RODZAJ || '|' || P1_STATUS || '|' || P1_KLUCZ || '|' "
                      "|| DOK_UBEZP_TYP_INSTYTUCJI || '|' || RODZAJ || TYP || PODSTAWA || PRZYPADEK || '|' || "
                      "SKR_LEK_NI || '|' || SKR_LEK_NR || '|' || SKR_LEK_TP || '|' || SKR_OSOBA || '|' || SKR_FIRMA "
                      "|| '|' || SKR_JEDN FROM ZLECENIA WHERE KLUCZ = ?",
                      {Variant(z)})
                  .AsString(),
              "1000|R|P1_OD|WYSTAWIONE|KS9|P|KTS1|Kowalski Jan|1234567|11|100|1|003");
    // Compared as a date value with the fixture's clock, which shows that the object takes now
    // from zegar and not from the system.
    EXPECT_EQ(Wartosc("SELECT WYK_DATA FROM ZLECENIA WHERE KLUCZ = ?", {Variant(z)}).AsDateTime(), teraz);
    // Reaches the stay through the order's POBYT, so a stay that was written but not linked would
    // fail too.
    EXPECT_EQ(Wartosc("SELECT p.RODZAJ || '|' || p.PACJENT FROM POBYTY p JOIN ZLECENIA z ON z.POBYT = p.KLUCZ WHERE "
                      "z.KLUCZ = ?",
                      {Variant(z)})
                  .AsString(),
              "P|1000");
    // The history entry has its own form: date and time in day-first order, the doctor, then the
    // heading and the comment lines joined with line feeds.
    EXPECT_EQ(Wartosc("SELECT OPERACJA || '|' || STATUS || '|' || NAZWIMIE_WYSTAWCY || '|' || KOMENTARZE FROM "
                      "SKIEROWANIA_P1 WHERE ZLECENIE = ?",
                      {Variant(z)})
                  .AsString(),
              "ODM|WYSTAWIONE|Jan Kowalski|08.03.2021 10:15 -> lek. 1234567\n\nOdmowa realizacji\n\nBrak wolnych\nterminów");
    // P1 gets the same two lines under a different heading than the history row, so the two texts
    // cannot be compared with each other. The text is in the inner of two elements with the same
    // name.
    EXPECT_EQ(Element(q.body, "trescKomentarza", 1), "ODMOWA PRZYJĘCIA\nBrak wolnych\nterminów");
}

// The acceptance: no unit stops before any call; with the payer of the
// referral the order is taken for fulfilment ("O", "P1_RL") and its unit.
TEST_F(PobranieSkierowaniaTest, TheAcceptanceNeedsAUnitAndRecordsTheOrderForFulfilment)
{
    auto obj = Pobrany(PrzykladSkierowania("skierowanie_specjalistyka.xml"));
    const std::size_t przed = s.fake.Requests().size();
    Odpowiedzi({true});
    // The missing unit is reported as an exception and not as a false result, so Decyzja lets it
    // through. FAIL leaves the test if the decision is accepted after all.
    try {
        Decyzja(*obj, true, "", {"Przyjęto"});
        FAIL() << "accepted";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), kBrakJednostkiRealizujacej);
    }
    EXPECT_EQ(s.fake.Requests().size(), przed);
    // The same object is used again, which shows that the failed attempt left the referral read
    // and open to a decision.
    s.fake.Reply(kSukcesP1);
    auto i = Odpowiedzi({true});
    ASSERT_TRUE(Decyzja(*obj, true, kJednostka, {"Zapraszamy 12 marca"}));
    EXPECT_EQ(i->questions, std::vector<std::string>{kCzyWyslacPrzyjecie});
    EXPECT_EQ(s.fake.Requests().back().operation, "przyjecieDoRealizacjiSkierowania");
    // An accepted order has no execution date yet, so COALESCE gives brak; the refusal fills that
    // date at once. N and 07 are the payer taken from the document, and 10 is the third part of
    // kJednostka.
    EXPECT_EQ(Wartosc("SELECT STAN || '|' || P1_RODZAJ || '|' || P1_STATUS || '|' || DOK_UBEZP_TYP_INSTYTUCJI || '|' "
                      "|| DOK_UBEZP_ODDZIAL_NFZ || '|' || P1_DO_ZAKLADU || '|' || COALESCE(WYK_DATA, 'brak') FROM "
                      "ZLECENIA WHERE KLUCZ = ?",
                      {Variant(obj->KluczZlecenia())})
                  .AsString(),
              "O|P1_RL|U_REALIZATORA|N|07|10|brak");
    EXPECT_EQ(Wartosc("SELECT OPERACJA || '|' || STATUS FROM SKIEROWANIA_P1 WHERE ZLECENIE = ?",
                      {Variant(obj->KluczZlecenia())})
                  .AsString(),
              "POB|U_REALIZATORA");
}

// An accepted referral becomes the patient's current business: in the office
// its patient opened in the visit context with the order; at an admission
// room the hospital visit object opens the patient there, its new stay made
// from the order. A context of type "I" that is no hospital visit object
// answers that it is not available.
TEST_F(PobranieSkierowaniaTest, AnAcceptedReferralOpensItsPatientInTheOffice)
{
    // Declared before the object that gets its address, so it is still alive when that object is
    // destroyed.
    TobjPrzychodni biuro(*s.system);
    biuro.TypInstalacji = "A";
    biuro.SetState("DOZODORLEKARSKI");
    biuro.SetZaklad(10);
    biuro.SetOsoba(100);
    biuro.FieldByName("Dozodor").SetAsInteger(10);
    auto obj = Pobrany(PrzykladSkierowania("skierowanie_specjalistyka.xml"));
    obj->objDaneWizyty = &biuro;
    s.fake.Reply(kSukcesP1);
    Odpowiedzi({true});
    ASSERT_TRUE(Decyzja(*obj, true, kJednostka, {"Zapraszamy 12 marca"}));
    // Opening the patient is part of the follow-up after the commit, so the order is already
    // stored when the office receives it.
    EXPECT_EQ(biuro.Pacjent(), 1000);
    EXPECT_GT(obj->KluczZlecenia(), 0);
    EXPECT_FALSE(obj->Odczytano()) << "no second decision";

    TobjDaneWizyty inny(*s.system);
    inny.TypInstalacji = "I";
    // A new key, because KS9 is now recorded as taken for fulfilment and would stop the download
    // as a duplicate. The third download uses KS11 for the same reason.
    auto drugi = Pobrany(PrzykladSkierowania("skierowanie_specjalistyka.xml"), "KS10");
    drugi->objDaneWizyty = &inny;
    s.fake.Reply(kSukcesP1);
    Odpowiedzi({true});
    try {
        // P1 has accepted and the transaction is committed before PoDecyzji throws, so the error
        // does not take the order back.
        Decyzja(*drugi, true, kJednostka, {"Zapraszamy 12 marca"});
        FAIL() << "opened";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Funkcja jeszcze niedostępna : Przyjęcie pacjenta do izby przyjęć");
    }
    EXPECT_GT(drugi->KluczZlecenia(), 0) << "the order is written before";
    EXPECT_FALSE(drugi->Odczytano());
    // The referral counts as no longer read even though the opening failed, so a repeated decision
    // ends with false before it can be sent again.
    EXPECT_FALSE(drugi->PrzedDecyzja(true, kJednostka, false, {"Zapraszamy 12 marca"}));

    // The admission room 10 makes the stay when it opens a patient; the
    // receiving doctor is 100.
    s.db.Exec("UPDATE ZAKLADY SET DANE = ? WHERE KLUCZ = 10",
              {Variant(std::string("[Domyslne]\r\nAutomatyczneUtworzenieWizyty=T\r\n"))});
    TobjSzpitala izba(*s.system);
    izba.TypInstalacji = "I";
    izba.SetState("IZBAPRZYJEC");
    izba.SetZaklad(10);
    izba.FieldByName("IzbaPrzyjec").SetAsInteger(10);
    izba.FieldByName("OsobaPrzyjmujaca").SetAsInteger(100);
    // This date has to come back as ZGL_DATA of the new stay, which is checked below.
    izba.FDataPobytu = teraz;
    auto trzeci = Pobrany(PrzykladSkierowania("skierowanie_specjalistyka.xml"), "KS11");
    trzeci->objDaneWizyty = &izba;
    s.fake.Reply(kSukcesP1);
    Odpowiedzi({true});
    ASSERT_TRUE(Decyzja(*trzeci, true, kJednostka, {"Zapraszamy 12 marca"}));
    EXPECT_EQ(izba.Pacjent(), 1000);
    TQelClientDataSet& pb = izba.dmPobyty().Pobyty;
    // The state is asserted before the fields are read, since they belong to the new record only
    // while it is being inserted.
    ASSERT_EQ(pb.State(), TDataSetState::dsInsert) << "the new stay, not saved";
    std::string pobyt, zlecenie;
    for (const char* pole : {"RODZAJ", "ZGL_ZAKLAD", "ZGL_OSOBA", "PODSTAWA", "SKR_ROOT", "SKR_EXTENSION", "SKR_LEK_NR",
                             "SKR_ZAKLAD"})
        pobyt += Trim(pb.FieldByName(pole).AsString()) + "|";
    // The last four columns of the list above, read from the stored order in the same order and
    // with the same trimming, so the two texts can be compared directly.
    for (const char* pole : {"SKR_ROOT", "SKR_EXTENSION", "SKR_LEK_NR", "SKR_ZAKLAD"})
        zlecenie += Trim(Wartosc(std::string("SELECT ") + pole + " FROM ZLECENIA WHERE KLUCZ = ?",
                                 {Variant(trzeci->KluczZlecenia())})
                             .AsString()) +
                    "|";
    // The copy list of the order taken over.
    EXPECT_EQ(pobyt, "I|10|100|S|" + zlecenie);
    EXPECT_EQ(FieldDate(pb, "ZGL_DATA"), teraz);
    // Four empty values would make the comparison above pass without anything being copied; this
    // excludes it.
    EXPECT_NE(zlecenie, "||||");
    // Drops the unsaved stay before the object that holds it is destroyed.
    izba.AnulujRuchSzpitalny();
}

// The questions of a decision come before P1 is asked; a "No" ends it with
// nothing sent or written. The payer of the referring provider is offered
// when the referral names none for the patient.
TEST_F(PobranieSkierowaniaTest, TheDecisionsQuestionsComeFirstAndNoSendsNothing)
{
    std::string doc = PrzykladSkierowania("skierowanie_specjalistyka.xml");
    // Removes the patient's payer but keeps the provider's contract, unlike BezPlatnika, which
    // removes both. This combination is what raises the question about the provider's payer.
    const std::string bezPlatnikaPacjenta =
        std::regex_replace(doc, std::regex("<participant typeCode=\"IND\">[\\s\\S]*?</participant>\\r?\\n?"), "");
    struct Przypadek {
        const char* nazwa;
        std::string dokument;
        bool przyjecie;
        std::string jednostka;
        std::vector<std::string> komentarz;
        std::vector<bool> odpowiedzi;
        std::vector<std::string> pytania;   // "<VIII>" stands for the referral's code VIII
        std::string platnik;                // empty: nothing sent
    };
    // Each case lists the answers in the order of the questions. The short comment ok raises a
    // second question, and No there stops everything. The other speciality is asked about before
    // the question to send, so one No is enough. Refusing the provider's payer does not stop the
    // decision: the order is written with P and no branch.
    const Przypadek przypadki[] = {
        {"a short comment of a refusal", doc, false, "", {"ok"}, {true, false},
         {kCzyWyslacOdmowe, "Brak/krótki komentarz do odmowy\n\rCzy tak ma zostać ?"}, ""},
        {"a short comment kept", doc, false, "", {"ok"}, {true, true},
         {kCzyWyslacOdmowe, "Brak/krótki komentarz do odmowy\n\rCzy tak ma zostać ?"}, "N|07"},
        {"another speciality", doc, true, "|005|11|7950", {"Zapraszamy"}, {false},
         {"Specjalność jednostki realizującej (kod VIII MZ) : 7950\n\rjest różna od specjalności ze skierowania : "
          "<VIII>\n\rCzy kontynuować pracę ?"},
         ""},
        {"the provider's payer taken", bezPlatnikaPacjenta, true, kJednostka, {"Zapraszamy"}, {true, true},
         {kCzyWyslacPrzyjecie, "Brak w skierowaniu danych o płatniku pacjenta\n\rale są dane o oddziale i kodzie "
                               "NFZ kierującego\n\rCzy zarejestrować skierowanie jako refundowane ?"},
         "N|07"},
        {"the provider's payer refused", bezPlatnikaPacjenta, true, kJednostka, {"Zapraszamy"}, {true, false},
         {kCzyWyslacPrzyjecie, "Brak w skierowaniu danych o płatniku pacjenta\n\rale są dane o oddziale i kodzie "
                               "NFZ kierującego\n\rCzy zarejestrować skierowanie jako refundowane ?"},
         "P|"},
    };
    int n = 0;
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.nazwa);
        // A separate key for each case, KSQ0, KSQ1 and so on, because an accepted order left by
        // one case would block the download of the next, and the final query looks for the order
        // by its key.
        auto obj = Pobrany(c.dokument, "KSQ" + std::to_string(n++));
        std::vector<std::string> pytania;
        for (std::string q : c.pytania) {
            // The code VIII is taken from the shown value, so the expected question stays right
            // for whatever the sample holds. The placeholder is six characters long.
            const std::size_t p = q.find("<VIII>");
            if (p != std::string::npos)
                q.replace(p, 6, obj->Pokazane("SGdzie"));
            pytania.push_back(q);
        }
        // An empty code would be put into the expected question without being noticed, so it is
        // excluded first.
        ASSERT_FALSE(obj->Pokazane("SGdzie").empty());
        const std::size_t przed = s.fake.Requests().size();
        if (!c.platnik.empty())
            s.fake.Reply(kSukcesP1);
        auto i = Odpowiedzi(c.odpowiedzi, false);
        EXPECT_EQ(Decyzja(*obj, c.przyjecie, c.jednostka, c.komentarz), !c.platnik.empty());
        EXPECT_EQ(i->questions, pytania);
        EXPECT_EQ(s.fake.Requests().size() - przed, c.platnik.empty() ? 0u : 1u);
        // Where nothing was sent there is no order, the query gives null and its text equals the
        // empty platnik, so the same comparison also proves that nothing was written.
        EXPECT_EQ(Wartosc("SELECT DOK_UBEZP_TYP_INSTYTUCJI || '|' || COALESCE(DOK_UBEZP_ODDZIAL_NFZ, '') FROM ZLECENIA "
                          "WHERE P1_KLUCZ = ?",
                          {Variant(obj->KluczSkierowania())})
                      .AsString(),
                  c.platnik);
    }
}

// Another current patient of the context is refused; a master form's
// patient-clearing handler is offered first.
TEST_F(PobranieSkierowaniaTest, AnotherCurrentPatientIsRefusedOrClearedByTheMasterForm)
{
    s.db.Pacjent({{"PESEL", Variant("70010112345")}}, 1003);
    TobjDaneWizyty wizyta(*s.system);
    // The context already has patient 1003, while the referral belongs to 1000.
    wizyta.SetPacjent(1003);
    auto obj = Pobrany(PrzykladSkierowania("skierowanie_specjalistyka.xml"));
    obj->objDaneWizyty = &wizyta;
    const std::size_t przed = s.fake.Requests().size();
    Odpowiedzi({true});
    try {
        Decyzja(*obj, false, "", {"Brak wolnych terminów"});
        FAIL() << "refused";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), kInnyBiezacyPacjent);
    }
    // The check of the current patient comes before the call, so P1 has not been told of a refusal
    // that could not be recorded.
    EXPECT_EQ(s.fake.Requests().size(), przed);
    int wyczyszczono = 0;
    // The handler has to clear the context itself. Counting its calls shows that it runs once.
    obj->OnNotModalCancel = [&] {
        ++wyczyszczono;
        wizyta.SetPacjent(0);
    };
    s.fake.Reply(kSukcesP1);
    // Two answers in this order: clear the current patient, then send the refusal.
    auto i = Odpowiedzi({true, true});
    ASSERT_TRUE(Decyzja(*obj, false, "", {"Brak wolnych terminów"}));
    EXPECT_EQ(wyczyszczono, 1);
    EXPECT_EQ(i->questions,
              (std::vector<std::string>{std::string(kInnyBiezacyPacjent) + "\n\rCzy usunąć dane o bieżącym pacjencie ?",
                                        kCzyWyslacOdmowe}));
}

// A decision sent whose write fails is logged with the referral key, the
// decision and its time; the next attempt only writes, P1 is not asked twice.
TEST_F(PobranieSkierowaniaTest, AFailedWriteAfterTheDecisionIsLoggedAndRetriedWithoutASecondCall)
{
    auto obj = Pobrany(PrzykladSkierowania("skierowanie_specjalistyka.xml"));
    s.db.Exec("CREATE EXCEPTION E_POBRANIE_TEST 'zapis odrzucony'");
    // Rejects inserts into ZLECENIA, so the failure occurs inside the transaction, after P1 has
    // confirmed the decision.
    s.db.Exec("CREATE TRIGGER T_POBRANIE_TEST FOR ZLECENIA BEFORE INSERT AS BEGIN EXCEPTION E_POBRANIE_TEST; END");
    s.fake.Reply(kSukcesP1);
    Odpowiedzi({true});
    const std::size_t przed = s.fake.Requests().size();
    std::string blad;
    try {
        Decyzja(*obj, false, "", {"Brak wolnych terminów"});
    } catch (const std::exception& e) {
        blad = e.what();
    }
    const std::string opis = "Skierowanie KS9: odmowa przyjęcia wysłane do P1 2021-03-08 10:15:00, niezapisane w systemie";
    // Searched for and not compared as a whole, because the message may carry more than this
    // description, such as the database's own text.
    EXPECT_NE(blad.find(opis), std::string::npos) << blad;
    ASSERT_EQ(log.size(), 1u);
    // The log holds the same text as the exception, so what the user sees can be found there.
    EXPECT_EQ(log[0], blad);
    // Not 0 while a sent decision is waiting to be written. This is how the next attempt knows
    // that it must skip the call.
    EXPECT_EQ(obj->WyslanaDecyzja(), 1);
    EXPECT_EQ(obj->KluczZlecenia(), 0);
    EXPECT_EQ(Wartosc("SELECT COUNT(*) FROM ZLECENIA WHERE P1_KLUCZ = 'KS9'").AsInteger(), 0);
    // The stay was to be written together with the order, and the rollback removes it as well, so
    // the retry does not leave a second one.
    EXPECT_EQ(Wartosc("SELECT COUNT(*) FROM POBYTY").AsInteger(), 0);

    s.db.Exec("DROP TRIGGER T_POBRANIE_TEST");
    auto i = Odpowiedzi({true});
    ASSERT_TRUE(Decyzja(*obj, false, "", {"Brak wolnych terminów"}));
    // One request for both attempts together. No reply is prepared for the second one, because it
    // is not expected to call.
    EXPECT_EQ(s.fake.Requests().size(), przed + 1) << "sent once";
    // Even the question about sending is left out, since the decision has already gone to P1.
    EXPECT_EQ(i->questions, std::vector<std::string>{});
    EXPECT_EQ(Wartosc("SELECT COUNT(*) FROM ZLECENIA WHERE P1_KLUCZ = 'KS9' AND P1_RODZAJ = 'P1_OD'").AsInteger(), 1);
    // Back to 0 after the successful write, so nothing is left waiting.
    EXPECT_EQ(obj->WyslanaDecyzja(), 0);
}

// The printout's one row carries the shown values under the controls' names.
TEST_F(PobranieSkierowaniaTest, ThePrintoutsRowCarriesTheShownValues)
{
    auto obj = Pobrany(PrzykladSkierowania("skierowanie_specjalistyka.xml"));
    TdmZlecenia zlecenia(*s.system);
    obj->DaneDoWydruku(zlecenia);
    // Called twice on purpose: the second call must replace the row and not add another, which the
    // record count below confirms.
    obj->DaneDoWydruku(zlecenia);
    TQelClientDataSet& d = zlecenia.DaneSkierowania;
    ASSERT_EQ(d.RecordCount(), 1);
    for (const char* n : {"FPodmiot", "FNazwa", "ZNazwa", "ZKod_VII", "LNazwisko", "LNrPrawa", "SData", "STytul",
                          "SOpis", "PNazwisko", "PIdent", "PPLec", "PDataUrodzenia"})
        EXPECT_EQ(d.FieldByName(n).AsString(), obj->Pokazane(n)) << n;
    // The one value that differs from the screen: the control shows Pesel, the printout has it in
    // capitals, so it stays out of the loop above.
    EXPECT_EQ(d.FieldByName("PTypIdent").AsString(), "PESEL");
    // The root is derived from the order's own by adding a fixed ending, while the extension is
    // compared with the sample's number, leading zeros included.
    EXPECT_EQ(d.FieldByName("skr_root").AsString(), obj->P1_Zlecenie()->NrSkierowaniaRoot() + ".4.1");
    EXPECT_EQ(d.FieldByName("skr_extension").AsString(), "S000000000000000001234");
}

} // namespace
