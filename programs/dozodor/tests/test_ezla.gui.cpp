// The e-ZLA preparation of the sick-leave page through the office's menu on
// the demonstration database (support/EzlaWindowTest.h). The login: silently
// with the doctor's stored certificate, through the signature dialog when
// none is stored, a cancelled dialog, a doctor without the right to issue
// certificates. "Utwórz": the payers from ZUS, the payer of the certificate,
// none at all, the checks. Numbers, signatures, the sending with each answer
// of ZUS, the test, the annulment and the corrections as the doctor clicks
// them, with the messages the page shows.
#include "support/EzlaWindowTest.h"

#include <gtest/gtest.h>

using namespace qel;
using namespace qel::test::ezla;

namespace {

// The login is four ZUS operations in a fixed order: the statement is fetched, sent back signed,
// the doctor's right to issue certificates for the day is asked, and last the dictionary of
// annulment reasons is read. The full list is compared, so an added, missing or reordered call
// fails here.
TEST_F(PrzygotowanieEZLA, TheStoredCertificateSignsTheStatementWithoutADialog)
{
    ZapiszCertyfikatLekarza();
    // No dialog: the signature dialog would ask "Czy podpisać dokument ?".
    Kliknij("Zaloguj do ZUS");
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    EXPECT_EQ(interaction->questions, std::vector<std::string>{});
    EXPECT_TRUE(forma_->Wymiana().Zus().Zalogowany());
    // Both ends must agree: the fake has exactly one session open, and its identifier is the one
    // the client holds. A session left over from a failed attempt, or a client keeping another
    // identifier, would break the comparison.
    EXPECT_EQ(fake_.OtwarteSesje(), (std::set<std::string>{forma_->Wymiana().Zus().IdSesjii()}));
    EXPECT_EQ(fake_.Operacje(), (std::vector<std::string>{"pobierzOswiadczenie", "zalogujPodpisem",
                                                          "pobierzUprawnieniaNaDzien",
                                                          "pobierzSlownikPrzyczynAnulowania"}));
    const auto login = Wyslane("zalogujPodpisem");
    ASSERT_EQ(login.size(), 1u);
    EXPECT_NE(login[0].find("<MetodaWeryfikacji>certyfikat</MetodaWeryfikacji>"), std::string::npos) << login[0];
    // The dictionary becomes one "code=name" string per reason. Where a reason has a further
    // description it follows in parentheses, as in "B=Inna (Inna przyczyna)". These strings, and
    // not the raw answer, are what the annulment later depends on.
    EXPECT_EQ(forma_->Wymiana().PrzyczynyAnulowania(), (std::vector<std::string>{"A=Błąd", "B=Inna (Inna przyczyna)"}));
    PoOperacji();
    forma_->UpdateFormState();
    EXPECT_FALSE(forma_->Akcja("actPolaczZUS")->isEnabled());
    EXPECT_TRUE(forma_->Akcja("actOdlaczZUS")->isEnabled());

    // Logged in: a second login asks ZUS nothing.
    Kliknij("Wyloguj z ZUS");
    // Logging out has two sides that could drift apart: the client must forget the session, and
    // ZUS must have closed it. The first check alone would pass if only the local flag were
    // cleared.
    EXPECT_FALSE(forma_->Wymiana().Zus().Zalogowany());
    EXPECT_EQ(fake_.OtwarteSesje(), std::set<std::string>{});
}

// Nothing is stored for the doctor here, so the login has to stop at the signature dialog and take
// the certificate from the directory set as the store. The directory must exist and hold the
// bundle before the login is clicked.
TEST_F(PrzygotowanieEZLA, WithoutAStoredCertificateTheSignatureDialogSignsWithTheCertificateChosen)
{
    Ustawienia().magazyn.katalogCertyfikatow = dir_.path().string() + "/magazyn";
    fs::create_directories(Ustawienia().magazyn.katalogCertyfikatow);
    dir_.file("magazyn/lekarz.pem", Lekarz().pemBundle(kCertPass));
    interaction->secretAnswers = {kCertPass, kCertPass};
    std::string tytul, plik;
    // The handler is registered before the click because the modal dialog holds up the click until
    // it is closed. It captures the local strings by reference, which works because both outlive
    // that click. An ASSERT inside it leaves only the lambda, so the collected values are checked
    // again afterwards.
    qeltest::WhenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<TdlgPodpisXML*>(w);
        ASSERT_NE(dlg, nullptr);
        tytul = dlg->PanelTytulu->text().toStdString();
        // The working file's name has to be taken while the dialog is open. The emptiness test
        // guards front(), which is undefined on an empty vector. With no file the name stays empty
        // and the assertion after the login reports it.
        plik = PlikiPodpisu().empty() ? std::string() : PlikiPodpisu().front();
        dlg->btnOK->click();
    });
    Kliknij("Zaloguj do ZUS");
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    EXPECT_EQ(tytul, "  Podpis oświadczenia logowania do ZUS");
    // The working file is the user's only while it lives.
    ASSERT_FALSE(plik.empty());
    // rfind with position 0 can match only at the very start, so this reads "the path begins with
    // the program's temporary directory".
    EXPECT_EQ(plik.rfind(TQelProgram::Current()->TempDirectory(), 0), 0u);
    EXPECT_TRUE(forma_->Wymiana().Zus().Zalogowany());
    EXPECT_EQ(fake_.OtwarteSesje().size(), 1u);
    PoOperacji();
}

// Cancelling is the user's choice and not a failure, so no error may be shown. The title is still
// compared, because otherwise the test would also pass if the dialog had never appeared.
TEST_F(PrzygotowanieEZLA, ACancelledDialogEndsTheLoginSilently)
{
    std::string tytul;
    qeltest::WhenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<TdlgPodpisXML*>(w);
        ASSERT_NE(dlg, nullptr) << w->metaObject()->className();
        tytul = dlg->PanelTytulu->text().toStdString();
        dlg->btnCancel->click();
    });
    Kliknij("Zaloguj do ZUS");
    EXPECT_EQ(tytul, "  Podpis oświadczenia logowania do ZUS");
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    EXPECT_FALSE(forma_->Wymiana().Zus().Zalogowany());
    // Only the statement was fetched. The absence of "zalogujPodpisem" shows that nothing unsigned
    // was sent, and with no login there is no session to close.
    EXPECT_EQ(fake_.Operacje(), std::vector<std::string>{"pobierzOswiadczenie"});
    PoOperacji();
}

// The right is asked only after the signed login has succeeded, so at the refusal a session is
// already open at ZUS. The login must therefore undo itself with "usunSesje", and it must stop
// before the dictionary: the list of annulment reasons stays empty.
TEST_F(PrzygotowanieEZLA, ADoctorWithoutTheRightIsLoggedOut)
{
    ZapiszCertyfikatLekarza();
    // Only this operation gets a scripted answer; the fake goes on answering the others itself.
    // The result is still a success (kOk), so the refusal comes from the false flag and not from
    // an error code.
    fake_.Odpowiadaj("pobierzUprawnieniaNaDzien",
                     kOk + "<MozliwoscWystawianiaZaswiadczenia>false</MozliwoscWystawianiaZaswiadczenia>");
    Kliknij("Zaloguj do ZUS");
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Brak uprawnień do wystawiania zwolnień lekarskich"});
    EXPECT_FALSE(forma_->Wymiana().Zus().Zalogowany());
    EXPECT_EQ(fake_.Operacje(), (std::vector<std::string>{"pobierzOswiadczenie", "zalogujPodpisem",
                                                          "pobierzUprawnieniaNaDzien", "usunSesje"}));
    EXPECT_EQ(fake_.OtwarteSesje(), std::set<std::string>{});
    EXPECT_EQ(forma_->Wymiana().PrzyczynyAnulowania(), std::vector<std::string>{});
    PoOperacji();
}

// The signature itself is well formed, but its certificate was issued by a CA other than the one
// the fake channel accepts. The certificate is stored directly in the user's row, so the login
// runs without a dialog as in the first test, and only the check at ZUS can stop it.
TEST_F(PrzygotowanieEZLA, AStatementThatDoesNotVerifyGivesTheChannelsMessage)
{
    // A certificate of another CA: the channel refuses the signature.
    qel::testing::CertOptions o;
    o.cn = "Obca CA";
    o.ca = true;
    const auto obca = qel::testing::Issue(o, nullptr);
    qel::testing::CertOptions l;
    l.cn = "Intruz";
    const auto intruz = qel::testing::Issue(l, &obca);
    {
        // The block closes the module before the login is clicked, so the login works from what
        // was saved. The order inside matters: the user's row is opened first, then the password
        // and the converted certificate are set, and the save comes last.
        TQelProgram* program = TQelProgram::Current();
        TdmOsoby dm(*dmSystem(), LoadSecretKey(program->IniFile()));
        dm.OsobyOtworz(program->UserKey());
        dm.ZapiszHCert(kCertPass);
        dm.Osoby.FieldByName("CERT").SetAsString(KonwersjaCertyfikatu(intruz.pkcs12(kCertPass), kCertPass));
        dm.OsobyZapisz();
    }
    Kliknij("Zaloguj do ZUS");
    // The message is the channel's code and description joined by " : ", passed on as they came
    // instead of being replaced by a text of the program.
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"902 : Nie zweryfikowano podpisu oświadczenia"});
    EXPECT_FALSE(forma_->Wymiana().Zus().Zalogowany());
    PoOperacji();
}

// One click fills three levels under the certificate's NUMER: the payers, one sending for each
// payer and one document for each sending. A period from today to today + 4 is not back-dated, so
// the case is 1 and each payer gets a single document.
TEST_F(PrzygotowanieEZLA, CreatingMakesTheInsuredPersonsPayersFromZusWithASendingAndADocumentEach)
{
    ZapiszCertyfikatLekarza();
    Zwolnienie("CURRENT_DATE", "CURRENT_DATE + 4", "");
    Answer({}, true);
    interaction->errors.clear();
    ASSERT_TRUE(forma_->Akcja("actUtworzDaneWysylki")->isEnabled());
    Kliknij("Utwórz");
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    EXPECT_EQ(interaction->questions, std::vector<std::string>{"Czy utworzyć dane do wysyłki do ZUS ?"});
    // Payer 2 is stored below with PUE 'N' and payer 1 with 'T'; the notice about employers
    // without a profile appears although only one of them lacks it.
    EXPECT_EQ(interaction->infos,
              std::vector<std::string>{"UWAGA\n\rPracodawca(-y) pacjenta nie ma(-ją) profilu w PUE"});
    EXPECT_EQ(forma_->Kontrolka<QTabWidget>("pcZwolnienia")->currentWidget(), forma_->Kontrolka("tsWysylki"));
    const std::int64_t numer = Numer();
    ASSERT_GT(numer, 0);
    const std::vector<Variant> n = {Variant(numer)};
    EXPECT_EQ(Wiersze("SELECT PRZYPADEK FROM ZWOLNIENIA WHERE NUMER = ?", n), std::vector<std::string>{"1"});
    // A row is its columns joined with '|', with NULL shown as "<null>" and an empty string as
    // nothing. Payer 1 is a firm with a NIP and payer 2 a person with a PESEL. The fields ZUS left
    // out are stored here as empty strings, unlike those of a payer taken from the certificate,
    // which are NULL.
    EXPECT_EQ(Wiersze("SELECT LP, WRAZLIWY, AKTUALNY, NAZWA, NAZWISKO, IMIE, NIP, PESEL, PASZPORT, PUE, POWIADAMIANIE, "
                      "PRZYPADEK, WYSYLKA, STATUS FROM PLATNICY_ZWOLNIENIA WHERE NUMER = ? ORDER BY LP",
                      n),
              (std::vector<std::string>{"1|T|T|Firma Sp. z o.o.|||5260250274|||T|T|1|1|D",
                                        "2|N|T||Kowalski|Jan||80010112345||N|T|1|1|D"}));
    EXPECT_EQ(Wiersze("SELECT PLATNIK, WYSYLKA, PRZYPADEK, STATUS, CAST(WYSTAWIONO AS DATE) - CURRENT_DATE "
                      "FROM WYSYLKA_ZWOLNIENIA WHERE NUMER = ? ORDER BY PLATNIK",
                      n),
              (std::vector<std::string>{"1|1|1|D|0", "2|1|1|D|0"}));
    // LP runs on across the payers instead of starting again for each. The three reference numbers
    // are also drawn from one sequence, for the package, the original and the copy: 0, 1, 2 for
    // the first document and 3, 4, 5 for the second. Series and number stay NULL until ZUS assigns
    // them.
    EXPECT_EQ(Wiersze("SELECT PLATNIK, WYSYLKA, LP, RODZAJ, STATUS, CAST(ODDNIA AS DATE) - CURRENT_DATE, "
                      "CAST(DODNIA AS DATE) - CURRENT_DATE, NRREFPACZ, NRREFORYG, NRREFKOPIA, SERIADOK, NUMERDOK "
                      "FROM DOKUMENTY_ZWOLNIENIA WHERE NUMER = ? ORDER BY LP",
                      n),
              (std::vector<std::string>{"1|1|1|ZLA|D|0|4|0|1|2|<null>|<null>", "2|1|2|ZLA|D|0|4|3|4|5|<null>|<null>"}));
    // Four identifiers in one request, consumed in their order, each in its text.
    const auto zadania = Wyslane("pobierzIdentyfikatorDokumentu");
    ASSERT_EQ(zadania.size(), 1u);
    EXPECT_NE(zadania[0].find("<IloscIdentyfikatorow>4</IloscIdentyfikatorow>"), std::string::npos);
    const auto id = Wiersze("SELECT IDORYG, IDKOPIA FROM DOKUMENTY_ZWOLNIENIA WHERE NUMER = ? ORDER BY LP", n);
    ASSERT_EQ(id.size(), 2u);
    const auto odpowiedzi = fake_.Odebrane_();
    std::vector<std::string> wszystkie;
    // The pairs are flattened in document order: original 1, copy 1, original 2, copy 2. That
    // gives document i the positions 2*i and 2*i + 1, which the check of the texts relies on.
    for (const std::string& w : id) {
        const auto bar = w.find('|');
        wszystkie.push_back(w.substr(0, bar));
        wszystkie.push_back(w.substr(bar + 1));
    }
    // Each identifier must equal the first one plus its position. This shows that they were used
    // in the order received, with no gap, no repetition and no swap between an original and its
    // copy.
    for (std::size_t i = 1; i < wszystkie.size(); ++i)
        EXPECT_EQ(std::stol(wszystkie[i]), std::stol(wszystkie[0]) + static_cast<long>(i)) << i;
    const auto teksty = Wiersze("SELECT ORYGINAL, KOPIA FROM DOKUMENTY_ZWOLNIENIA WHERE NUMER = ? ORDER BY LP", n);
    // A row joins both texts of a document, so for document 1 the identifiers at positions 2 and 3
    // must both occur in it. An identifier stored in the row but missing from the XML would be
    // found here.
    for (std::size_t i = 0; i < teksty.size(); ++i) {
        EXPECT_NE(teksty[i].find(wszystkie[2 * i]), std::string::npos) << i;
        EXPECT_NE(teksty[i].find(wszystkie[2 * i + 1]), std::string::npos) << i;
    }
    PoOperacji();
}

// The period runs from today - 5 to today + 2, which makes the case 4 and gives each payer two
// documents: days -5 to -4 and days -3 to +2. With two payers from ZUS that is LP 1 to 4, still
// counted across payers.
TEST_F(PrzygotowanieEZLA, ABackDatedCertificateIsSplitForEveryPayerAndThePayerOfTheCertificateIsAddedLater)
{
    ZapiszCertyfikatLekarza();
    Zwolnienie("CURRENT_DATE - 5", "CURRENT_DATE + 2", "676-10-00 000");
    // A back-dated certificate is refused without a justification, so one is written before the
    // creation. Its CR LF puts a line break inside the value, as a text typed in several lines
    // would have. The direct SQL bypasses the page's data set, hence the refresh that follows.
    Exec("UPDATE ZWOLNIENIA SET UZASADNIENIE = 'Pacjent' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'nieprzytomny' "
         "WHERE PACJENT = ? AND POBYT = ?",
         {Variant(obj->Pacjent()), Variant(obj->Pobyt())});
    forma_->Modul()->OdswiezZwolnienia();
    forma_->UpdateFormState();
    Answer({}, true);
    interaction->errors.clear();
    Kliknij("Utwórz");
    ASSERT_EQ(interaction->errors, std::vector<std::string>{});
    const std::vector<Variant> n = {Variant(Numer())};
    EXPECT_EQ(Wiersze("SELECT PRZYPADEK FROM ZWOLNIENIA WHERE NUMER = ?", n), std::vector<std::string>{"4"});
    EXPECT_EQ(Wiersze("SELECT PLATNIK, PRZYPADEK FROM WYSYLKA_ZWOLNIENIA WHERE NUMER = ? ORDER BY PLATNIK", n),
              (std::vector<std::string>{"1|4", "2|4"}));
    // Issue day - 4 ends the first part, issue day - 3 starts the second.
    EXPECT_EQ(Wiersze("SELECT PLATNIK, LP, CAST(ODDNIA AS DATE) - CURRENT_DATE, CAST(DODNIA AS DATE) - CURRENT_DATE "
                      "FROM DOKUMENTY_ZWOLNIENIA WHERE NUMER = ? ORDER BY LP",
                      n),
              (std::vector<std::string>{"1|1|-5|-4", "1|2|-3|2", "2|3|-5|-4", "2|4|-3|2"}));
    // Four documents with an original and a copy each need eight identifiers. They arrive in two
    // requests, for 7 and then for 1, so the amount asked for in each request is collected in
    // sending order. The offset 22 is the length of the opening tag.
    std::vector<std::string> ilosci;
    for (const std::string& b : Wyslane("pobierzIdentyfikatorDokumentu")) {
        const auto od = b.find("<IloscIdentyfikatorow>") + 22;
        ilosci.push_back(b.substr(od, b.find('<', od) - od));
    }
    EXPECT_EQ(ilosci, (std::vector<std::string>{"7", "1"}));

    // The payer typed on the certificate, added as a third payer with its own sending.
    interaction->errors.clear();
    interaction->questions.clear();
    ASSERT_TRUE(forma_->Akcja("actPlatnikZeZwolnienia")->isEnabled());
    ZMenu("Utwórz dane dla płatnika ze zwolnienia");
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    EXPECT_EQ(interaction->questions,
              std::vector<std::string>{"Czy utworzyć dane do wysyłki do ZUS dla płatnika ze zwolnienia ?"});
    // The number typed as "676-10-00 000" is stored as its digits alone. That normal form is what
    // lets the second attempt recognise the payer as already present. The new payer takes the next
    // LP, 3, and starts with sending 1 of its own.
    EXPECT_EQ(Wiersze("SELECT LP, NAZWA, NIP, WYSYLKA, PRZYPADEK FROM PLATNICY_ZWOLNIENIA WHERE NUMER = ? AND LP = 3", n),
              std::vector<std::string>{"3|Zakłady Krakowskie|6761000000|1|4"});
    // The added payer gets the same two-part split as the others, and its documents continue the
    // numbering after 4. Restarting at 1 would collide with documents of the same certificate.
    EXPECT_EQ(Wiersze("SELECT LP FROM DOKUMENTY_ZWOLNIENIA WHERE NUMER = ? AND PLATNIK = 3 ORDER BY LP", n),
              (std::vector<std::string>{"5", "6"}));
    // A second time: the payer is there already, typed with dashes or not.
    interaction->errors.clear();
    forma_->UpdateFormState();
    ASSERT_TRUE(forma_->Akcja("actPlatnikZeZwolnienia")->isEnabled());
    ZMenu("Utwórz dane dla płatnika ze zwolnienia");
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Płatnik ze zwolnienia jest już zdefiniowany"});
    PoOperacji();
}

// Numbers are fetched twice over the same documents. The first answer is an error result and must
// leave a mark without assigning anything. The second succeeds and must clear that mark, so a
// failed fetch can simply be repeated.
TEST_F(PrzygotowanieEZLA, NumbersFromZusReachBothTextsAndTheRowAndAnErrorResultMarksThePackages)
{
    ZapiszCertyfikatLekarza();
    Zwolnienie("CURRENT_DATE", "CURRENT_DATE + 4", "");
    Answer({}, true);
    Kliknij("Utwórz");
    ASSERT_EQ(interaction->errors, std::vector<std::string>{});
    const std::vector<Variant> n = {Variant(Numer())};

    // An error result: the packages sent are marked "B" and listed.
    fake_.Odpowiadaj("pobierzSeriaNumerZla", "<out><Rezultat><KodBledu>5</KodBledu><OpisBledu>Zła paczka</OpisBledu>"
                                             "</Rezultat><idSesji>x</idSesji></out>");
    interaction->infos.clear();
    interaction->questions.clear();
    forma_->UpdateFormState();
    ASSERT_TRUE(forma_->Akcja("actPobranieNumerów")->isEnabled());
    ZMenu("Pobierz numery dokumentów z ZUS");
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    EXPECT_EQ(interaction->questions, std::vector<std::string>{"Czy pobrać numery dokumentów z systemu ZUS ?"});
    // The figures in parentheses are payer, sending and document LP, so (2:1:2) is document 2 in
    // the first sending of payer 2. The call succeeded and only its result was bad, so the outcome
    // is shown as information and not as an error.
    EXPECT_EQ(interaction->infos, std::vector<std::string>{"NIE POBRANO ŻADNYCH NUMERÓW\nWYSTĄPIŁY BŁĘDY\n"
                                                           "ZLA (1:1:1 - oryginał) --> Błąd 5 Zła paczka\n"
                                                           "ZLA (2:1:2 - oryginał) --> Błąd 5 Zła paczka"});
    // The reason is stored on each document that was in the request, and the series stays NULL.
    // The two checks below show the same "B" on the payer and sending rows, so the refusal is
    // visible on all three levels.
    EXPECT_EQ(Wiersze("SELECT LP, STATUS, OPISBLEDU, SERIADOK FROM DOKUMENTY_ZWOLNIENIA WHERE NUMER = ? ORDER BY LP", n),
              (std::vector<std::string>{"1|B|Błąd 5 Zła paczka|<null>", "2|B|Błąd 5 Zła paczka|<null>"}));
    EXPECT_EQ(Wiersze("SELECT STATUS FROM PLATNICY_ZWOLNIENIA WHERE NUMER = ? ORDER BY LP", n),
              (std::vector<std::string>{"B", "B"}));
    EXPECT_EQ(Wiersze("SELECT STATUS FROM WYSYLKA_ZWOLNIENIA WHERE NUMER = ? ORDER BY PLATNIK", n),
              (std::vector<std::string>{"B", "B"}));

    // The session's own answer: each package gets its series and number.
    fake_.BezSkryptu("pobierzSeriaNumerZla");
    interaction->infos.clear();
    forma_->UpdateFormState();
    ASSERT_TRUE(forma_->Akcja("actPobranieNumerów")->isEnabled());
    ZMenu("Pobierz numery dokumentów z ZUS");
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    EXPECT_EQ(interaction->infos, std::vector<std::string>{"ILOŚĆ POBRANYCH NUMERÓW : 2"});
    // After the successful fetch the status is "D" again and the description is an empty string,
    // not NULL. The row therefore ends with a bare '|', which the full comparison inside the loop
    // counts on.
    const auto wiersze =
        Wiersze("SELECT LP, STATUS, SERIADOK, NUMERDOK, OPISBLEDU FROM DOKUMENTY_ZWOLNIENIA WHERE NUMER = ? ORDER BY LP", n);
    ASSERT_EQ(wiersze.size(), 2u);
    const auto teksty = Wiersze("SELECT ORYGINAL, KOPIA FROM DOKUMENTY_ZWOLNIENIA WHERE NUMER = ? ORDER BY LP", n);
    for (std::size_t i = 0; i < wiersze.size(); ++i) {
        SCOPED_TRACE(wiersze[i]);
        // The prefix "1|D|ZX|" is seven characters long, so the number starts at offset 7 and is
        // itself seven digits. Rebuilding the whole row from these pieces then shows that nothing
        // follows the number, meaning no error text is left.
        EXPECT_EQ(wiersze[i].substr(0, 7), std::to_string(i + 1) + "|D|ZX|");
        const std::string numer = wiersze[i].substr(7, 7);
        EXPECT_EQ(wiersze[i], std::to_string(i + 1) + "|D|ZX|" + numer + "|");
        // The two texts are joined with '|', a character the XML could contain as well. Looking
        // for '|' followed by the XML declaration finds the real border, since the copy begins
        // with that declaration.
        const auto bar = teksty[i].find("|<?xml");
        for (const std::string& tekst : {teksty[i].substr(0, bar), teksty[i].substr(bar + 1)}) {
            std::string seria, nr;
            // The series and number are read back out of the XML with the service's own reader.
            // The original, the copy and the database row must all name the same document; a
            // number written only to the row would later be sent in neither text.
            forma_->Wymiana().Zus().PobierzNumeryZLA(tekst, seria, nr);
            EXPECT_EQ(seria + nr, "ZX" + numer);
        }
    }
    EXPECT_EQ(Wyslane("pobierzSeriaNumerZla").size(), 2u);
    // Nothing left without numbers.
    interaction->infos.clear();
    // The fetch is called directly on the exchange and not through the menu. With all documents
    // numbered it must say so and leave without another request.
    forma_->Wymiana().PobierzNumeryZZUS(false);
    EXPECT_EQ(interaction->infos, std::vector<std::string>{"Brak dokumentów bez numeracji"});
    PoOperacji();
}

// The text of the p7 of VIII (the payer-notification marker).
std::string Znacznik(const std::string& tekst)
{
    // Searching for "VIII>" finds the section's tag whatever prefix stands before its name. If the
    // section is missing, the second search starts at npos and also gives npos, so the test below
    // covers both cases before any offset is used.
    const auto viii = tekst.find("VIII>");
    const auto od = tekst.find("<p7>", viii);
    if (viii == std::string::npos || od == std::string::npos)
        return "<brak>";
    // The 4 skips "<p7>" itself, and the length runs up to the closing tag. An existing but empty
    // field gives an empty string, which keeps it distinct from "<brak>" for a field that is not
    // there.
    return tekst.substr(od + 4, tekst.find("</p7>", od) - od - 4);
}

// Signing writes only the PORYGINAL and PKOPIA columns and leaves the unsigned texts alone. What
// differs for a payer who is not to be notified is put into the text just before signing, so the
// test compares markers between the unsigned and signed versions.
TEST_F(PrzygotowanieEZLA, SigningSignsEveryTextInOneGoWithTheMarkerAndStoresThemInOrder)
{
    ZapiszCertyfikatLekarza();
    Zwolnienie("CURRENT_DATE", "CURRENT_DATE + 4", "");
    Answer({}, true);
    Kliknij("Utwórz");
    forma_->UpdateFormState();
    ZMenu("Pobierz numery dokumentów z ZUS");
    ASSERT_EQ(interaction->errors, std::vector<std::string>{});
    const std::vector<Variant> n = {Variant(Numer())};
    // Switching notification off after the texts were built is the point of the case: the unsigned
    // texts of payer 2 still carry the old marker. The direct update is unknown to the page, so
    // its data and the ZUS rows are reloaded before the action runs.
    Exec("UPDATE PLATNICY_ZWOLNIENIA SET POWIADAMIANIE = 'N' WHERE NUMER = ? AND LP = 2", n);
    const auto przed = Wiersze("SELECT ORYGINAL, KOPIA FROM DOKUMENTY_ZWOLNIENIA WHERE NUMER = ? ORDER BY LP", n);
    forma_->Modul()->OdswiezZwolnienia();
    forma_->Modul()->SynchronizujZUS();
    forma_->UpdateFormState();
    interaction->infos.clear();
    interaction->questions.clear();
    ASSERT_TRUE(forma_->Akcja("actPodpis")->isEnabled());
    ZMenu("Podpisz dokumenty do wysłania");
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    EXPECT_EQ(interaction->questions, std::vector<std::string>{"Czy podpisać dane do wysyłki do ZUS ?"});
    // Two documents with an original and a copy each make four signatures from a single question.
    EXPECT_EQ(interaction->infos, std::vector<std::string>{"Podpisanych dokumentów : 4"});
    // The unsigned texts stay as built.
    EXPECT_EQ(Wiersze("SELECT ORYGINAL, KOPIA FROM DOKUMENTY_ZWOLNIENIA WHERE NUMER = ? ORDER BY LP", n), przed);
    const std::string ca = dir_.file("ca-podpisu.pem", SignerCa().certPem());
    int i = 0;
    for (const char* kolumna : {"PORYGINAL", "PKOPIA"})
        for (int lp = 1; lp <= 2; ++lp) {
            SCOPED_TRACE(std::string(kolumna) + std::to_string(lp));
            std::string tekst;
            {
                // The text is read as a value of its own and not through the joined rows, because
                // the signature is computed over the document and the command must get exactly
                // what is stored. The block ends the transaction before the external command
                // starts.
                Transaction tr(dmDataBase()->Connection(), {TransactionMode::ReadOnly});
                tekst = QueryValue(tr, std::string("SELECT ") + kolumna +
                                           " FROM DOKUMENTY_ZWOLNIENIA WHERE NUMER = ? AND LP = ?",
                                   {n[0], Variant(lp)})
                            .AsString();
            }
            ASSERT_FALSE(tekst.empty());
            std::string wynik;
            // xmlsec1 returns 0 only if the signature is valid and its certificate leads to the
            // given CA. The counter gives each of the four texts a file of its own, and the
            // command's output is captured so that a failure explains itself.
            EXPECT_EQ(qel::testing::RunCommand("xmlsec1 --verify --enabled-key-data x509 --trusted-pem " + ca + " " +
                                                   dir_.file("podpisany" + std::to_string(++i) + ".xml", tekst) +
                                                   " 2>&1",
                                               &wynik),
                      0)
                << wynik;
            // The second payer is not notified: his signed texts carry the marker.
            const std::string niepodpisany = Znacznik(przed[lp - 1]);
            // For payer 2 the expected marker comes from running the service's own marker function
            // on the unsigned original; for payer 1 it is the unsigned marker unchanged. LP counts
            // from 1 and the vector from 0, hence the index lp - 1.
            EXPECT_EQ(Znacznik(tekst), lp == 2 ? Znacznik(forma_->Wymiana().Zus().PowiadamianieZLA(przed[1].substr(
                                                     0, przed[1].find("|<?xml")), true))
                                               : niepodpisany);
            // The equality above would also hold if the marker function changed nothing. So for
            // payer 2 the signed marker must differ from the unsigned one, and for payer 1 it must
            // at least exist, since two missing markers would compare equal too.
            EXPECT_NE(Znacznik(tekst), lp == 2 ? niepodpisany : "<brak>");
        }

    // Without a certificate the signature fails with the service's reason and nothing changes.
    Exec("UPDATE DOKUMENTY_ZWOLNIENIA SET PORYGINAL = NULL, PKOPIA = NULL WHERE NUMER = ?", n);
    // The signed columns were emptied just before, so there is work to do again and a later count
    // of 0 means that nothing was written. The ZUS session is still open, which shows that signing
    // looks the certificate up anew and does not keep the one used at the login.
    Exec("UPDATE OSOBY SET CERT = NULL WHERE KLUCZ = ?", {Variant(TQelProgram::Current()->UserKey())});
    forma_->Modul()->OdswiezZwolnienia();
    forma_->Modul()->SynchronizujZUS();
    forma_->UpdateFormState();
    interaction->infos.clear();
    ZMenu("Podpisz dokumenty do wysłania");
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Brak ważnego certyfikatu w systemie"});
    EXPECT_EQ(interaction->infos, std::vector<std::string>{});
    EXPECT_EQ(Wiersze("SELECT COUNT(*) FROM DOKUMENTY_ZWOLNIENIA WHERE NUMER = ? AND "
                      "(PORYGINAL IS NOT NULL OR PKOPIA IS NOT NULL)",
                      n),
              std::vector<std::string>{"0"});
    PoOperacji();
}

// A back-dated certificate is split into two documents, and each must refer to the other by series
// and number. Those numbers exist only after ZUS has assigned them, so the reference appears in
// the signed texts while the unsigned ones stay without it.
TEST_F(PrzygotowanieEZLA, TheTwoPartsOfASplitSendingNameEachOthersNumbersInTheSignedTextsOnly)
{
    ZapiszCertyfikatLekarza();
    // A bare success without payers makes the creation fall back to the payer on the certificate.
    // That leaves one payer with two documents, so the "other" document is simply numery[1 - i].
    fake_.Odpowiadaj("pobierzPlatnikowUbezpieczonego", kOk);
    Zwolnienie("CURRENT_DATE - 5", "CURRENT_DATE + 2", "6761000000");
    Exec("UPDATE ZWOLNIENIA SET UZASADNIENIE = 'Pacjent nieprzytomny' WHERE PACJENT = ? AND POBYT = ?",
         {Variant(obj->Pacjent()), Variant(obj->Pobyt())});
    forma_->Modul()->OdswiezZwolnienia();
    forma_->UpdateFormState();
    Answer({}, true);
    Kliknij("Utwórz");
    forma_->UpdateFormState();
    ZMenu("Pobierz numery dokumentów z ZUS");
    forma_->UpdateFormState();
    ZMenu("Podpisz dokumenty do wysłania");
    ASSERT_EQ(interaction->errors, std::vector<std::string>{});
    const std::vector<Variant> n = {Variant(Numer())};
    const auto numery = Wiersze("SELECT SERIADOK || NUMERDOK FROM DOKUMENTY_ZWOLNIENIA WHERE NUMER = ? ORDER BY LP", n);
    ASSERT_EQ(numery.size(), 2u);
    // Character 1 is not allowed in XML 1.0, so it can separate the four texts without occurring
    // in them. Joining with NULL gives NULL in SQL, so if a signed text were missing the row would
    // not split into four pieces and the size assertion would stop the test.
    const auto teksty =
        Wiersze("SELECT ORYGINAL || ASCII_CHAR(1) || KOPIA || ASCII_CHAR(1) || PORYGINAL || ASCII_CHAR(1) || PKOPIA "
                "FROM DOKUMENTY_ZWOLNIENIA WHERE NUMER = ? ORDER BY LP",
                n);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const std::string inny = numery[1 - i];
        std::vector<std::string> czesci;
        std::size_t od = 0;
        // Each pass takes the text up to the next separator and continues one character after it.
        // The last text has no separator behind it, so it is added once the loop ends.
        for (std::size_t k; (k = teksty[i].find('\x01', od)) != std::string::npos; od = k + 1)
            czesci.push_back(teksty[i].substr(od, k - od));
        czesci.push_back(teksty[i].substr(od));
        ASSERT_EQ(czesci.size(), 4u);
        // The related certificate of section VIII: its series and number.
        const auto powiazany = [](const std::string& tekst) {
            // When the section is missing, npos is passed on instead of being used as a start for
            // the next search. Line breaks are dropped from the result because the XML may wrap
            // between elements, and the expected string is written in one line.
            const auto viii = tekst.find("VIII>");
            const auto a = viii == std::string::npos ? viii : tekst.find("<p5>", viii);
            if (a == std::string::npos)
                return std::string("<brak>");
            std::string p5 = tekst.substr(a, tekst.find("</p5>", a) - a);
            std::string czyste;
            for (char c : p5)
                if (c != '\r' && c != '\n')
                    czyste += c;
            return czyste;
        };
        EXPECT_EQ(powiazany(czesci[0]), "<brak>");
        EXPECT_EQ(powiazany(czesci[1]), "<brak>");
        // Pieces 0 and 1 are the unsigned original and copy, 2 and 3 the signed ones. The joined
        // number is cut after two characters, so the series goes to p1 and the rest to p2.
        for (std::size_t k = 2; k < 4; ++k)
            EXPECT_EQ(powiazany(czesci[k]), "<p5><p1>" + inny.substr(0, 2) + "</p1><p2>" + inny.substr(2) + "</p2>");
    }
}

// The payers are entered by hand before the creation, one current and one with AKTUALNY 'N'. Their
// presence must keep the creation from asking ZUS for payers, and the switched-off one must pass
// through without being touched.
TEST_F(PrzygotowanieEZLA, APayerSwitchedOffGetsNoSendingAndNoIdentifiers)
{
    ZapiszCertyfikatLekarza();
    Zwolnienie("CURRENT_DATE", "CURRENT_DATE + 4", "");
    std::int64_t numer = 0;
    {
        Transaction tr(dmDataBase()->Connection(), {TransactionMode::ReadOnly});
        // The certificate's number normally comes with the creation. Here it is drawn from the
        // database's key generator first, because the prepared payers have to carry the same NUMER
        // as the certificate they belong to.
        numer = QueryValue(tr, "SELECT KLUCZ FROM GET_UNIQUE_KEY_GEN").AsInteger();
    }
    Exec("UPDATE ZWOLNIENIA SET NUMER = ? WHERE PACJENT = ? AND POBYT = ?",
         {Variant(numer), Variant(obj->Pacjent()), Variant(obj->Pobyt())});
    // Each string supplies LP, name, NIP and AKTUALNY; the remaining columns are the same for both
    // rows. The two payers therefore differ in nothing relevant but the flag, and the different
    // outcome can be put down to it.
    for (const char* w : {"1, 'Biuro A', '5260250274', 'T'", "2, 'Biuro B', '6761000000', 'N'"})
        Exec(std::string("INSERT INTO PLATNICY_ZWOLNIENIA (NUMER, LP, NAZWA, NIP, AKTUALNY, WRAZLIWY, PUE, "
                         "POWIADAMIANIE, UTWORZYL, UTWORZONO) VALUES (?, ") +
                 w + ", 'N', 'T', 'T', 1, CURRENT_TIMESTAMP)",
             {Variant(numer)});
    forma_->Modul()->OdswiezZwolnienia();
    forma_->Modul()->SynchronizujZUS();
    forma_->UpdateFormState();
    Answer({}, true);
    interaction->errors.clear();
    Kliknij("Utwórz");
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    // The payers are not asked again; only the current one gets documents.
    EXPECT_EQ(Wyslane("pobierzPlatnikowUbezpieczonego").size(), 0u);
    const auto zadania = Wyslane("pobierzIdentyfikatorDokumentu");
    ASSERT_EQ(zadania.size(), 1u);
    EXPECT_NE(zadania[0].find("<IloscIdentyfikatorow>2</IloscIdentyfikatorow>"), std::string::npos);
    const std::vector<Variant> n = {Variant(numer)};
    // The case, sending and status of payer 2 are still NULL, so its row was skipped altogether
    // and not merely left without documents. The request for two identifiers instead of four says
    // the same from the side of ZUS.
    EXPECT_EQ(Wiersze("SELECT LP, PRZYPADEK, WYSYLKA, STATUS FROM PLATNICY_ZWOLNIENIA WHERE NUMER = ? ORDER BY LP", n),
              (std::vector<std::string>{"1|1|1|D", "2|<null>|<null>|<null>"}));
    EXPECT_EQ(Wiersze("SELECT PLATNIK, WYSYLKA FROM WYSYLKA_ZWOLNIENIA WHERE NUMER = ?", n),
              std::vector<std::string>{"1|1"});
    EXPECT_EQ(Wiersze("SELECT PLATNIK, LP FROM DOKUMENTY_ZWOLNIENIA WHERE NUMER = ?", n),
              std::vector<std::string>{"1|1"});
    PoOperacji();
}

// ZUS answers successfully but names no payer, and the firm on the certificate takes the place.
// The user is told where the data came from before the notice about the missing profile, and the
// order of the two messages is part of the check.
TEST_F(PrzygotowanieEZLA, WithoutPayersInZusThePayerOfTheCertificateIsTaken)
{
    ZapiszCertyfikatLekarza();
    fake_.Odpowiadaj("pobierzPlatnikowUbezpieczonego", kOk);
    Zwolnienie("CURRENT_DATE", "CURRENT_DATE + 2", "676-10-00 000");
    Answer({}, true);
    interaction->errors.clear();
    Kliknij("Utwórz");
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    EXPECT_EQ(interaction->infos,
              (std::vector<std::string>{"Brak w ZUS danych o płatnikach pacjenta\n\rPobrano z danych zwolnienia",
                                        "UWAGA\n\rPracodawca(-y) pacjenta nie ma(-ją) profilu w PUE"}));
    const std::vector<Variant> n = {Variant(Numer())};
    // This payer has NULL in AKTUALNY, PESEL and PASZPORT, since the certificate gives only a name
    // and a NIP. The NIP is again stored as digits although it was typed with dashes and a space.
    EXPECT_EQ(Wiersze("SELECT LP, WRAZLIWY, AKTUALNY, NAZWA, NIP, PESEL, PASZPORT, PUE, POWIADAMIANIE, STATUS "
                      "FROM PLATNICY_ZWOLNIENIA WHERE NUMER = ? ORDER BY LP",
                      n),
              std::vector<std::string>{"1|N|<null>|Zakłady Krakowskie|6761000000|<null>|<null>|N|T|D"});
    EXPECT_EQ(Wiersze("SELECT PLATNIK, LP, RODZAJ FROM DOKUMENTY_ZWOLNIENIA WHERE NUMER = ?", n),
              std::vector<std::string>{"1|1|ZLA"});
    PoOperacji();
}

TEST_F(PrzygotowanieEZLA, APaperCertificatesSendingsAreStampedWithTheCurrentTime)
{
    ZapiszCertyfikatLekarza();
    // With "A" as the last argument the certificate counts as a paper one. Its documents then
    // expect a series and number typed in by hand, which is why the first message asks for them.
    Zwolnienie("CURRENT_DATE", "CURRENT_DATE + 2", "", "A");
    Answer({}, true);
    interaction->errors.clear();
    Kliknij("Utwórz");
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    EXPECT_EQ(interaction->infos,
              (std::vector<std::string>{"UWAGA\n\rProszę wprowadzić serie i numery dokumentów dla wystawionych zwolnień",
                                        "UWAGA\n\rPracodawca(-y) pacjenta nie ma(-ją) profilu w PUE"}));
    // The issue date is midnight; the sendings carry the time they were made.
    EXPECT_EQ(Wiersze("SELECT PLATNIK, CASE WHEN WYSTAWIONO > CURRENT_DATE AND "
                      "WYSTAWIONO <= CURRENT_TIMESTAMP THEN 'teraz' ELSE CAST(WYSTAWIONO AS VARCHAR(30)) END "
                      "FROM WYSYLKA_ZWOLNIENIA WHERE NUMER = ? ORDER BY PLATNIK",
                      {Variant(Numer())}),
              (std::vector<std::string>{"1|teraz", "2|teraz"}));
    PoOperacji();
}

// The certificate has no NIP and ZUS names no payer, so there is nobody to make documents for.
// This is discovered only inside the creation, after a number has been drawn, so the action has to
// be rolled back as a whole.
TEST_F(PrzygotowanieEZLA, WithoutAnyPayerNothingIsWritten)
{
    ZapiszCertyfikatLekarza();
    fake_.Odpowiadaj("pobierzPlatnikowUbezpieczonego", kOk);
    Zwolnienie("CURRENT_DATE", "CURRENT_DATE + 2", "");
    // The whole table is counted and not the rows of one certificate, because the failed creation
    // leaves no number to select by. The demonstration data may hold payers already, so the count
    // is compared with itself and not with 0.
    const auto platnicy = Wiersze("SELECT COUNT(*) FROM PLATNICY_ZWOLNIENIA", {});
    Answer({}, true);
    interaction->errors.clear();
    Kliknij("Utwórz");
    EXPECT_EQ(interaction->errors,
              std::vector<std::string>{"Brak danych o płatnikach pacjenta (w ZUS i na zwolnieniu)"});
    // The number drawn inside the action went back with it.
    EXPECT_EQ(Wiersze("SELECT NUMER, PRZYPADEK FROM ZWOLNIENIA WHERE PACJENT = ? AND POBYT = ?",
                      {Variant(obj->Pacjent()), Variant(obj->Pobyt())}),
              std::vector<std::string>{"<null>|1"});
    EXPECT_EQ(Wiersze("SELECT COUNT(*) FROM PLATNICY_ZWOLNIENIA", {}), platnicy);
    EXPECT_EQ(Wyslane("pobierzIdentyfikatorDokumentu").size(), 0u);
    PoOperacji();
}

// The data checks come before the question, before the login and before any write. No doctor's
// certificate is stored in this test, which is enough because none of the rows gets as far as ZUS.
TEST_F(PrzygotowanieEZLA, EachCheckStopsBeforeAnythingIsAskedOrWritten)
{
    struct Wiersz {
        const char* zmiana;
        const char* komunikat;
    };
    // Each row breaks one rule. The hospital stay from day +1 to +9 is a valid range in itself but
    // ends after the certificate's day +4. In the last row the justification is a single space, so
    // a blank text must count as none.
    const Wiersz tabela[] = {
        {"CHOROBA = NULL", "Brak kodu choroby"},
        {"ODDNIA = CURRENT_DATE + 3, DODNIA = CURRENT_DATE + 1", "Nieprawidłowy okres zwolnienia"},
        {"SZPITALOD = CURRENT_DATE + 2, SZPITALDO = CURRENT_DATE + 1", "Nieprawidłowy okres pobytu w szpitalu"},
        {"SZPITALOD = CURRENT_DATE + 1, SZPITALDO = CURRENT_DATE + 9",
         "Okres pobytu w szpitalu nie pokrywa sie z okresem zwolnienia"},
        {"ODDNIA = CURRENT_DATE - 4, UZASADNIENIE = ' '", "Brak uzasadnienia dla wstecznego zwolnienia"},
    };
    Zwolnienie("CURRENT_DATE", "CURRENT_DATE + 4", "");
    const auto platnicy = Wiersze("SELECT COUNT(*) FROM PLATNICY_ZWOLNIENIA", {});
    for (const Wiersz& w : tabela) {
        SCOPED_TRACE(w.komunikat);
        // The certificate is first put back to a valid state, and only then gets the row's change.
        // Without the reset a fault of the previous row would remain and could be reported in
        // place of the one being tested.
        Exec("UPDATE ZWOLNIENIA SET CHOROBA = 'J06', ODDNIA = CURRENT_DATE, DODNIA = CURRENT_DATE + 4, "
             "SZPITALOD = NULL, SZPITALDO = NULL, UZASADNIENIE = NULL WHERE PACJENT = ? AND POBYT = ?",
             {Variant(obj->Pacjent()), Variant(obj->Pobyt())});
        Exec(std::string("UPDATE ZWOLNIENIA SET ") + w.zmiana + " WHERE PACJENT = ? AND POBYT = ?",
             {Variant(obj->Pacjent()), Variant(obj->Pobyt())});
        forma_->Modul()->OdswiezZwolnienia();
        forma_->UpdateFormState();
        Answer({}, true);
        Kliknij("Utwórz");
        EXPECT_EQ(interaction->errors, std::vector<std::string>{w.komunikat});
        EXPECT_EQ(interaction->questions, std::vector<std::string>{});
    }
    // Checked once after all rows, so it covers the five attempts together: not a single operation
    // reached ZUS, not even the fetching of the login statement.
    EXPECT_EQ(fake_.Operacje(), std::vector<std::string>{});
    EXPECT_EQ(Wiersze("SELECT COUNT(*) FROM PLATNICY_ZWOLNIENIA", {}), platnicy);
}

// --- sending -----------------------------------------------------------------------

const char* kP1O = "ZLA (1:1:1 - oryginał) --> ";
// The labels name payer, sending and document LP, so these fit only certificates with two payers
// in their first sending. Annulments come in a later sending and have labels of their own in the
// tests below.
const char* kP1K = "ZLA (1:1:1 - kopia) --> ";
const char* kP2O = "ZLA (2:1:2 - oryginał) --> ";
const char* kP2K = "ZLA (2:1:2 - kopia) --> ";
// The space at the end belongs to the message shown on the page. The status text stored in the
// database has none, so the two expected strings are not interchangeable.
const char* kPrzyjety = "Przyjęty do ZUS ";
const char* kBezPue = "Pracodawca(-y) pacjenta nie ma(-ją) profilu w PUE";

// Two character pointers cannot be added with '+', so the first is turned into a std::string. It
// keeps the expected lines of the message short.
std::string Z(const char* a, const std::string& b) { return std::string(a) + b; }

// "Wyślij do ZUS" asks, sends and shows what ZUS answered in one message
// (each answer of ZUS is stored by the exchange: ZUS_wymiana_wymianazwolnien).
TEST_F(PrzygotowanieEZLA, TheSendingsResultIsShownInOneMessage)
{
    ZapiszCertyfikatLekarza();
    struct Wiersz {
        const char* nazwa;
        bool awaria;   // the call fails with a fault
        std::vector<std::string> linie;
        std::vector<std::string> statusy;
    };
    // When the call fails, the fault's text takes the place of the list of documents, while the
    // closing notice about the employers is still shown. The statuses stay "D", so the same
    // documents can be sent again.
    const Wiersz tabela[] = {
        {"all positive", false,
         {"WYSŁANE DOKUMENTY", Z(kP1O, kPrzyjety), Z(kP1K, kPrzyjety), Z(kP2O, kPrzyjety), Z(kP2K, kPrzyjety), "",
          "UWAGA", kBezPue},
         {"PPP:Przyjęty do ZUS", "PPP:Przyjęty do ZUS"}},
        {"a failing call", true, {"WYSTĄPIŁY BŁĘDY/OSTRZEŻENIA", "Kanał niedostępny", "", "", "UWAGA", kBezPue},
         {"DDD:", "DDD:"}},
    };
    for (const Wiersz& w : tabela) {
        SCOPED_TRACE(w.nazwa);
        const Variant nr = Ponumerowane();
        test::FakeZusKanal::Odpowiedz awaria;
        awaria.fault = true;
        awaria.faultString = "Kanał niedostępny";
        // The fault is scripted only for the row that needs it and removed right after the
        // sending, so it cannot reach a later round. A fault of the channel is expected in the
        // information message; the list of errors stays empty.
        if (w.awaria)
            fake_.Odpowiadaj("wyslijDokumenty", awaria);
        Wyslij();
        fake_.BezSkryptu("wyslijDokumenty");
        EXPECT_EQ(interaction->errors, std::vector<std::string>{});
        EXPECT_EQ(interaction->questions, std::vector<std::string>{"Czy wysłać dokumenty do ZUS ?"});
        EXPECT_EQ(interaction->infos, std::vector<std::string>{Linie(w.linie)});
        // One string per payer: three status letters, then after the colon the stored description.
        // "PPP" means that all three levels were accepted, and "DDD:" with nothing behind it that
        // the sending left no trace.
        EXPECT_EQ(Statusy(nr), w.statusy);
        PoOperacji();
    }
}

// After a refusal the page warns before sending again, and shows what ZUS
// answered (the reset of the refused rows and the single sending of the
// refused package: ZUS_wymiana_wymianazwolnien).
TEST_F(PrzygotowanieEZLA, ASendingAfterARefusalWarnsOfTheErrorsFirst)
{
    ZapiszCertyfikatLekarza();
    const Variant nr = Ponumerowane();
    // The first package is refused and the second accepted, which leaves payer 1 with "B" and
    // payer 2 with "P". This mixed state is what the second sending has to deal with.
    fake_.Przyjmuj(test::FakeZusKanal::Przyjmowanie::PierwszaNegatywna);
    Wyslij();
    ASSERT_EQ(Statusy(nr), (std::vector<std::string>{"BBB:Błąd E210 : Dokument odrzucony przez ZUS",
                                                     "PPP:Przyjęty do ZUS"}));
    forma_->Modul()->OdswiezZwolnienia();
    fake_.Przyjmuj(test::FakeZusKanal::Przyjmowanie::Pozytywne);
    Wyslij();
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    // The warning takes the place of the usual question and is not asked in addition to it. For
    // the page to know of the errors, the stored statuses must be loaded first, hence the refresh
    // after the first sending.
    EXPECT_EQ(interaction->questions,
              std::vector<std::string>{"UWAGA\n\rDokumenty zawierają błędy i prawdopodobnie zostaną odrzucone przez ZUS"
                                       "\n\rCzy kontynuować wysyłkę ?"});
    // Only the two texts of payer 1 are listed. Payer 2's package was accepted the first time and
    // must not go out again, although both belong to the same certificate.
    EXPECT_EQ(interaction->infos,
              std::vector<std::string>{Linie({"WYSŁANE DOKUMENTY", Z(kP1O, kPrzyjety), Z(kP1K, kPrzyjety), "", "UWAGA",
                                              kBezPue})});
    EXPECT_EQ(Statusy(nr), (std::vector<std::string>{"PPP:Przyjęty do ZUS", "PPP:Przyjęty do ZUS"}));
    // Nothing is left to send.
    forma_->UpdateFormState();
    EXPECT_FALSE(forma_->Akcja("actWyslij")->isEnabled());
    PoOperacji();
}

// Removal works by what ZUS has accepted: the refused package of payer 1 disappears with its payer
// and sending rows, while payer 2 stays complete. Deleting an accepted document would lose the
// record of something that exists at ZUS.
TEST_F(PrzygotowanieEZLA, RemovingTheZusDataAfterAPartlyAcceptedSendingKeepsWhatWasAccepted)
{
    ZapiszCertyfikatLekarza();
    const Variant nr = Ponumerowane();
    fake_.Przyjmuj(test::FakeZusKanal::Przyjmowanie::PierwszaNegatywna);
    Wyslij();
    interaction->questions.clear();
    forma_->UpdateFormState();
    ASSERT_TRUE(forma_->Akcja("actUsunDaneZUS")->isEnabled());
    Answer({}, true);
    Kliknij("Usuń dane ZUS");
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    EXPECT_EQ(interaction->questions,
              std::vector<std::string>{
                  "Czy usunąć dane do wysyłki do ZUS ?\n\r(Usunięte zostaną tylko dokumenty nie wysłane do ZUS)"});
    EXPECT_EQ(Statusy(nr), std::vector<std::string>{"PPP:Przyjęty do ZUS"});
    // The remaining payer keeps LP 2 and is not moved up to 1, because its sending, its documents
    // and the messages refer to it by that number.
    EXPECT_EQ(Wiersze("SELECT LP, STATUS FROM PLATNICY_ZWOLNIENIA WHERE NUMER = ? ORDER BY LP", {nr}),
              std::vector<std::string>{"2|P"});
    EXPECT_EQ(Wiersze("SELECT PLATNIK, WYSYLKA, STATUS FROM WYSYLKA_ZWOLNIENIA WHERE NUMER = ?", {nr}),
              std::vector<std::string>{"2|1|P"});
}

// --- testing ------------------------------------------------------------------------

TEST_F(PrzygotowanieEZLA, TestingValidatesTheTextsAndMarksWhatZusFound)
{
    using P = test::FakeZusKanal::Przyjmowanie;
    struct Wiersz {
        const char* nazwa;
        P przyjmowanie;
        const char* skrypt;   // the whole answer of walidujDokumenty, when scripted
        std::vector<std::string> infos, errors, statusy;
    };
    // The order of the rows matters, as they all work on one certificate. The third leaves error
    // marks, and the fourth expects "D" on both payers although its own call fails. So a test
    // clears the marks of the previous one before it gets an answer.
    const std::vector<Wiersz> tabela = {
        {"valid", P::Pozytywne, nullptr, {"Dokumenty są poprawne"}, {}, {"DDD:", "DDD:"}},
        {"no validation result, code 0", P::Pozytywne, "<Rezultat><KodBledu>0</KodBledu><OpisBledu>OK</OpisBledu></Rezultat>",
         {"Dokumenty są poprawne"}, {}, {"DDD:", "DDD:"}},
        {"validation errors",
         P::BledyWalidacji,
         nullptr,
         {Linie({"WYSTĄPIŁY BŁĘDY", Z(kP1O, "Błąd E301 : Niepoprawny kod choroby, V/p1"),
                 Z(kP2O, "Ostrzeżenie W302 : Brak adresu pobytu")})},
         {},
         {"BBB:Błąd E301 : Niepoprawny kod choroby, V/p1", "OOO:Ostrzeżenie W302 : Brak adresu pobytu"}},
        // The next test starts from "D" again.
        {"an error result", P::BladRezultatu, nullptr, {Linie({"WYSTĄPIŁY BŁĘDY", "500 : Wewnętrzny błąd systemu"})}, {},
         {"DDD:", "DDD:"}},
    };
    ZapiszCertyfikatLekarza();
    const Variant nr = Ponumerowane();
    for (const Wiersz& w : tabela) {
        SCOPED_TRACE(w.nazwa);
        fake_.Przyjmuj(w.przyjmowanie);
        // With no scripted answer the fake replies according to its mode, set on the line above.
        // The script is removed after the test so that the next row again depends on its mode
        // alone.
        if (w.skrypt)
            fake_.Odpowiadaj("walidujDokumenty", w.skrypt);
        interaction->infos.clear();
        interaction->questions.clear();
        interaction->errors.clear();
        forma_->UpdateFormState();
        ASSERT_TRUE(forma_->Akcja("actTestuj")->isEnabled());
        Answer({}, true);
        ZMenu("Testuj dokumenty w systemie ZUS");
        fake_.BezSkryptu("walidujDokumenty");
        EXPECT_EQ(interaction->questions, std::vector<std::string>{"Czy testować dokumenty w systemie ZUS ?"});
        EXPECT_EQ(interaction->infos, w.infos);
        EXPECT_EQ(interaction->errors, w.errors);
        // An error and a warning are told apart: E301 marks payer 1 with "B" and W302 marks payer
        // 2 with "O". An error result for the whole call names no document, so it leaves both at
        // "D" and is only shown.
        EXPECT_EQ(Statusy(nr), w.statusy);
        PoOperacji();
    }
    // The unsigned texts went; nothing is received by a test.
    const auto testy = Wyslane("walidujDokumenty");
    ASSERT_EQ(testy.size(), tabela.size());
    EXPECT_EQ(testy[0].find("Signature"), std::string::npos);
    EXPECT_EQ(fake_.Przyjete(), std::vector<std::string>{});
    // Once everything is accepted there is nothing to test.
    fake_.Przyjmuj(P::Pozytywne);
    Wyslij();
    ASSERT_EQ(Statusy(nr), (std::vector<std::string>{"PPP:Przyjęty do ZUS", "PPP:Przyjęty do ZUS"}));
    const std::size_t wyslanych = fake_.Liczba();
    // With everything accepted, the exchange is called directly and handed the form's runner.
    // Called this way the refusal arrives as an exception, and ADD_FAILURE reports the case where
    // none is thrown. The count of requests taken before shows that it was refused without asking
    // ZUS.
    try {
        forma_->Wymiana().TestujDokumenty(*forma_->ActionList()->Runner());
        ADD_FAILURE() << "nothing to test";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Brak dokumentów do testowania");
    }
    EXPECT_EQ(fake_.Liczba(), wyslanych);
}

// --- annulment, correction, erroneous certificates ---------------------------------

// "Anulowanie" on the page: refused without the reason (the page turns to
// it), asked otherwise; sending the annulments shows that the patient must
// be told (the documents and the notice: ZUS_wymiana_wymianazwolnien).
TEST_F(PrzygotowanieEZLA, AnnulmentIsAskedForWithItsReasonAndItsSendingShowsWhomToTell)
{
    ZapiszCertyfikatLekarza();
    const Variant nr = Ponumerowane();
    Wyslij();
    ASSERT_EQ(Statusy(nr), (std::vector<std::string>{"PPP:Przyjęty do ZUS", "PPP:Przyjęty do ZUS"}));
    forma_->Modul()->OdswiezZwolnienia();
    forma_->UpdateFormState();
    // The action is enabled even though the reason is still missing. The check happens when it
    // runs, which lets the page name the problem and turn to the tab where the reason is entered.
    ASSERT_TRUE(forma_->Akcja("actAnulowanieZLA")->isEnabled());
    interaction->errors.clear();
    interaction->questions.clear();
    Answer({}, true);
    Kliknij("Anulowanie");
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Brak opisu przyczyny anulowania"});
    EXPECT_EQ(interaction->questions, std::vector<std::string>{});
    EXPECT_EQ(forma_->Kontrolka<QTabWidget>("pcDane")->currentWidget(), forma_->Kontrolka("tsUzupelniajace"));
    // Still the two original documents: the refusal came before any annulment was created. After
    // the reason is filled in, the same click adds two "AZLA" documents, one for each payer.
    EXPECT_EQ(Wiersze("SELECT COUNT(*) FROM DOKUMENTY_ZWOLNIENIA WHERE NUMER = ?", {nr}), std::vector<std::string>{"2"});

    Exec("UPDATE ZWOLNIENIA SET KODANULOWANIA = 'A', PRZYCZYNAANULOWANIA = 'Błędna data' WHERE NUMER = ?", {nr});
    forma_->Modul()->OdswiezZwolnienia();
    forma_->UpdateFormState();
    interaction->errors.clear();
    Answer({}, true);
    Kliknij("Anulowanie");
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    EXPECT_EQ(interaction->questions,
              std::vector<std::string>{"Czy utworzyć dokumenty anulujące wystawione zwolnienie ?"});
    EXPECT_EQ(Wiersze("SELECT COUNT(*) FROM DOKUMENTY_ZWOLNIENIA WHERE NUMER = ? AND RODZAJ = 'AZLA'", {nr}),
              std::vector<std::string>{"2"});

    // Sending the annulments tells ZUS; the insured person was not notified.
    fake_.PowiadomionyUbezpieczony("false");
    Wyslij();
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    // The annulments form sending 2 of each payer and carry the next document numbers, so payer 1
    // has (1:2:3) and payer 2 has (2:2:4). Only originals are listed. The advice to tell the
    // patient goes with the answer that the insured person was not notified.
    EXPECT_EQ(interaction->infos,
              std::vector<std::string>{Linie({"WYSŁANE DOKUMENTY", "AZLA (1:2:3 - oryginał) --> Przyjęty do ZUS ",
                                              "AZLA (2:2:4 - oryginał) --> Przyjęty do ZUS ", "", "UWAGA",
                                              "Pacjenta należy powiadomić o anulowaniu zwolnienia"})});
    EXPECT_EQ(Wiersze("SELECT MAPROFILPUE FROM ZWOLNIENIA WHERE NUMER = ?", {nr}), std::vector<std::string>{"N"});
    // One notice covers the certificate as a whole although two annulments were sent. Its answer
    // is stored on the certificate's row as MAPROFILPUE, here "N".
    EXPECT_EQ(Wyslane("notyfikujAnulowanieZla").size(), 1u);
    PoOperacji();
}

// The documents' results and the notice's answer are written to different tables at different
// moments. If the later write fails, the earlier ones must survive, because ZUS has already
// accepted the annulments and losing that would lead to sending them twice.
TEST_F(PrzygotowanieEZLA, AFailureAfterTheAnswerKeepsWhatZusAcceptedAndNothingIsSentTwice)
{
    ZapiszCertyfikatLekarza();
    const Variant nr = Ponumerowane();
    Wyslij();
    Exec("UPDATE ZWOLNIENIA SET KODANULOWANIA = 'A', PRZYCZYNAANULOWANIA = 'Błędna data' WHERE NUMER = ?", {nr});
    forma_->Modul()->OdswiezZwolnienia();
    forma_->UpdateFormState();
    Answer({}, true);
    Kliknij("Anulowanie");
    ASSERT_EQ(interaction->errors, std::vector<std::string>{});
    // The database refuses the mark of the notice's answer.
    JakoWlasciciel({"CREATE EXCEPTION E_ODMOWA_ZAPISU 'Zapis odrzucony'",
                    "CREATE TRIGGER T_ODMOWA_ZAPISU FOR ZWOLNIENIA BEFORE UPDATE AS BEGIN "
                    "IF (NEW.MAPROFILPUE IS DISTINCT FROM OLD.MAPROFILPUE) THEN EXCEPTION E_ODMOWA_ZAPISU; END",
                    "GRANT USAGE ON EXCEPTION E_ODMOWA_ZAPISU TO PUBLIC"});
    // The trigger raises only when MAPROFILPUE changes, so the documents, sendings and payers can
    // still be stored and just the last write is refused. That failure must join the message with
    // the results and not replace it.
    Wyslij();
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    ASSERT_EQ(interaction->infos.size(), 1u);
    const std::string poczatek = Linie({"WYSŁANE DOKUMENTY", "AZLA (1:2:3 - oryginał) --> Przyjęty do ZUS ",
                                        "AZLA (2:2:4 - oryginał) --> Przyjęty do ZUS ", ""});
    // The beginning is compared exactly, and the database's text is then searched only behind it.
    // This fixes the order as well: first what ZUS accepted, then what went wrong, whose full
    // wording is not checked.
    EXPECT_EQ(interaction->infos[0].substr(0, poczatek.size()), poczatek);
    EXPECT_NE(interaction->infos[0].find("Zapis odrzucony", poczatek.size()), std::string::npos) << interaction->infos[0];
    EXPECT_EQ(Wiersze("SELECT LP, STATUS, UPPO FROM DOKUMENTY_ZWOLNIENIA WHERE NUMER = ? AND RODZAJ = 'AZLA' ORDER BY LP",
                      {nr}),
              (std::vector<std::string>{"3|P|Potwierdzenie odbioru dokumentu 7", "4|P|Potwierdzenie odbioru dokumentu 10"}));
    EXPECT_EQ(Wiersze("SELECT STATUS FROM WYSYLKA_ZWOLNIENIA WHERE NUMER = ? ORDER BY PLATNIK, WYSYLKA", {nr}),
              (std::vector<std::string>{"P", "P", "P", "P"}));
    EXPECT_EQ(Wiersze("SELECT MAPROFILPUE FROM ZWOLNIENIA WHERE NUMER = ?", {nr}), std::vector<std::string>{"<null>"});
    // Every document reached ZUS once, and nothing is left to send.
    const auto przyjete = fake_.Przyjete();
    // Two certificates and two annulments make four accepted documents. A repeated one would leave
    // the set smaller than the list, so both sizes are needed to show that each went out once.
    EXPECT_EQ(przyjete.size(), 4u);
    EXPECT_EQ(std::set<std::string>(przyjete.begin(), przyjete.end()).size(), 4u);
    forma_->Modul()->OdswiezZwolnienia();
    forma_->UpdateFormState();
    EXPECT_FALSE(forma_->Akcja("actWyslij")->isEnabled());
    PoOperacji();
}

// ZUS took the documents and the program ended before their answer was
// stored (here the database refuses to store it, which leaves what a kill
// there leaves: numbered, signed, not accepted). Sending again reads back
// the receipts ZUS holds, stores them, and sends nothing a second time.
TEST_F(PrzygotowanieEZLA, ASendingWhoseAnswerWasNotStoredIsReadBackAndNotSentAgain)
{
    const std::string kUppXml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
    ZapiszCertyfikatLekarza();
    const Variant nr = Ponumerowane();
    // Each entry is the kind, the series and the number joined together. It is taken before the
    // sending, so it can be compared both with what the fake received and with what the database
    // holds at the end.
    const std::vector<std::string> numery = Numery(nr);
    ASSERT_EQ(numery.size(), 2u);
    JakoWlasciciel({"CREATE EXCEPTION E_ODMOWA_ZAPISU 'Zapis odrzucony'",
                    "CREATE TRIGGER T_ODMOWA_ZAPISU FOR DOKUMENTY_ZWOLNIENIA BEFORE UPDATE AS BEGIN "
                    "IF (NEW.STATUS = 'P' AND OLD.STATUS IS DISTINCT FROM 'P') THEN EXCEPTION E_ODMOWA_ZAPISU; END",
                    "GRANT USAGE ON EXCEPTION E_ODMOWA_ZAPISU TO PUBLIC"});
    Wyslij();
    // This is the gap being tested: ZUS has both documents, but the loop below finds no payer
    // marked as accepted. From the database alone the documents look as if they were never sent.
    ASSERT_EQ(fake_.Przyjete(), (std::vector<std::string>{numery[0], numery[1]}));
    const std::vector<std::string> poPrzerwaniu = Statusy(nr);
    for (const std::string& st : poPrzerwaniu)
        ASSERT_EQ(st.find("PPP"), std::string::npos) << st;
    // The trigger is dropped so that the next attempts can store an acceptance; the rows are left
    // exactly as the interruption left them.
    JakoWlasciciel({"DROP TRIGGER T_ODMOWA_ZAPISU"});
    forma_->Modul()->OdswiezZwolnienia();
    // While the channel does not answer the question, nothing is sent.
    test::FakeZusKanal::Odpowiedz awaria;
    awaria.fault = true;
    awaria.faultString = "Serwis niedostępny";
    fake_.Odpowiadaj("pobierzUppDlaDokumentu", awaria);
    Wyslij();
    EXPECT_EQ(interaction->errors, std::vector<std::string>{kNieSprawdzonoPrzyjecia});
    // The count is still 1, from the first attempt. Without an answer to the question of what ZUS
    // already holds, sending would risk a duplicate, so the attempt ends with an error and the
    // statuses stay as they were.
    EXPECT_EQ(Wyslane("wyslijDokumenty").size(), 1u);
    EXPECT_EQ(Statusy(nr), poPrzerwaniu);
    fake_.BezSkryptu("pobierzUppDlaDokumentu");
    forma_->Modul()->OdswiezZwolnienia();
    Wyslij();
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    ASSERT_EQ(interaction->infos.size(), 1u);
    EXPECT_EQ(interaction->infos[0].rfind("DOKUMENTY PRZYJĘTE JUŻ WCZEŚNIEJ PRZEZ ZUS", 0), 0u) << interaction->infos[0];
    // The documents are accepted but have no description behind the colon, because the status came
    // from the receipts read back and not from the answer to a sending, which would have stored
    // "Przyjęty do ZUS".
    EXPECT_EQ(Statusy(nr), (std::vector<std::string>{"PPP:", "PPP:"}));
    // The receipt is stored with an XML declaration in front. In the expected text substr(3) drops
    // the kind "ZLA" and leaves series and number, so each receipt is matched to its own document
    // and a swap would show.
    EXPECT_EQ(Wiersze("SELECT RODZAJ || SERIADOK || NUMERDOK || '|' || UPPO FROM DOKUMENTY_ZWOLNIENIA WHERE NUMER = ? "
                      "ORDER BY LP",
                      {nr}),
              (std::vector<std::string>{numery[0] + "|" + kUppXml + "<upp>Potwierdzenie odbioru " + numery[0].substr(3) +
                                            "</upp>",
                                        numery[1] + "|" + kUppXml + "<upp>Potwierdzenie odbioru " + numery[1].substr(3) +
                                            "</upp>"}));
    // One sending reached ZUS, each document once; nothing is left to send.
    EXPECT_EQ(Wyslane("wyslijDokumenty").size(), 1u);
    EXPECT_EQ(fake_.Przyjete(), (std::vector<std::string>{numery[0], numery[1]}));
    forma_->Modul()->OdswiezZwolnienia();
    forma_->UpdateFormState();
    EXPECT_FALSE(forma_->Akcja("actWyslij")->isEnabled());
    PoOperacji();
}

// A correction is an annulment and a new certificate in one step. It is tried twice, first with a
// stored case that does not agree with the period and then with one that does; the first attempt
// must leave nothing behind that would disturb the second.
TEST_F(PrzygotowanieEZLA, ACorrectionAnnulsTheAcceptedDocumentsAndAddsTheCorrectingOnesToTheSameSendings)
{
    ZapiszCertyfikatLekarza();
    const Variant nr = Ponumerowane();
    const std::vector<std::string> numery = Numery(nr);
    Wyslij();
    Exec("UPDATE ZWOLNIENIA SET KODANULOWANIA = 'A', PRZYCZYNAANULOWANIA = 'Zmiana okresu' WHERE NUMER = ?", {nr});
    // A case-4 certificate whose period is not back-dated is refused.
    Exec("UPDATE ZWOLNIENIA SET PRZYPADEK = 4 WHERE NUMER = ?", {nr});
    forma_->Modul()->OdswiezZwolnienia();
    forma_->UpdateFormState();
    ASSERT_TRUE(forma_->Akcja("actKorekta")->isEnabled());
    interaction->errors.clear();
    interaction->questions.clear();
    Answer({}, true);
    Kliknij("Korekta");
    // Case 4 stands for a back-dated certificate, but this period starts today, so the correction
    // does not fit what it corrects. Here the question has already been answered when the refusal
    // comes, unlike the checks that stop before asking, so the counts below matter.
    EXPECT_EQ(interaction->errors,
              std::vector<std::string>{"Poprzednie zwolnienie obejmowało okres wsteczny, bieżące też musi"});
    EXPECT_EQ(interaction->questions,
              std::vector<std::string>{"Czy anulować zwolnienie i utworzyć dokumenty korygujące ?"});
    EXPECT_EQ(Wiersze("SELECT COUNT(*) FROM DOKUMENTY_ZWOLNIENIA WHERE NUMER = ?", {nr}), std::vector<std::string>{"2"});
    EXPECT_EQ(Wiersze("SELECT COUNT(*) FROM WYSYLKA_ZWOLNIENIA WHERE NUMER = ?", {nr}), std::vector<std::string>{"2"});

    // Case 1 not back-dated: case 3, the annulment and the new document in one new sending per payer.
    Exec("UPDATE ZWOLNIENIA SET PRZYPADEK = 1 WHERE NUMER = ?", {nr});
    forma_->Modul()->OdswiezZwolnienia();
    forma_->UpdateFormState();
    interaction->errors.clear();
    Answer({}, true);
    Kliknij("Korekta");
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    EXPECT_EQ(Wiersze("SELECT PRZYPADEK FROM ZWOLNIENIA WHERE NUMER = ?", {nr}), std::vector<std::string>{"3"});
    // Each payer keeps sending 1 with case 1 and status "P" and gets sending 2 with case 3. The
    // history of what was accepted is not rewritten by the new case on the certificate's row.
    EXPECT_EQ(Wiersze("SELECT PLATNIK, WYSYLKA, PRZYPADEK, STATUS FROM WYSYLKA_ZWOLNIENIA WHERE NUMER = ? "
                      "ORDER BY PLATNIK, WYSYLKA",
                      {nr}),
              (std::vector<std::string>{"1|1|1|P", "1|2|3|D", "2|1|1|P", "2|2|3|D"}));
    // The numbering goes first over all annulments, 3 and 4, and then over the new documents, 5
    // and 6, so a payer's two documents are not neighbours. The annulments carry the series they
    // cancel, while the new ones wait for numbers from ZUS.
    EXPECT_EQ(Wiersze("SELECT PLATNIK, WYSYLKA, LP, RODZAJ, STATUS, SERIADOK FROM DOKUMENTY_ZWOLNIENIA "
                      "WHERE NUMER = ? AND WYSYLKA = 2 ORDER BY PLATNIK, LP",
                      {nr}),
              (std::vector<std::string>{"1|2|3|AZLA|D|ZX", "1|2|5|ZLA|D|<null>", "2|2|4|AZLA|D|ZX",
                                        "2|2|6|ZLA|D|<null>"}));
    // Each new document names the one it corrects.
    const auto nowe = Wiersze("SELECT ORYGINAL FROM DOKUMENTY_ZWOLNIENIA WHERE NUMER = ? AND RODZAJ = 'ZLA' AND "
                              "WYSYLKA = 2 ORDER BY PLATNIK",
                              {nr});
    ASSERT_EQ(nowe.size(), 2u);
    // Skipping five characters removes the kind "ZLA" and the series "ZX", so the bare number of
    // the old document is searched for. The index i pairs the documents by payer.
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_NE(nowe[i].find(numery[i].substr(5)), std::string::npos) << i;
    PoOperacji();
}

// The certificate was issued on paper with a wrong series and number, so ZUS never assigned them
// and no payer row exists. The page first keeps its texts as erroneous, and the annulment is then
// built from those under a payer with LP 0, with case 7.
TEST_F(PrzygotowanieEZLA, AnErroneousPaperCertificateIsAnnulledUnderAnUnknownPayer)
{
    ZapiszCertyfikatLekarza();
    Zwolnienie("CURRENT_DATE", "CURRENT_DATE + 4", "6761000000", "A");
    // The rows are selected by patient and visit, because the certificate gets its NUMER only when
    // the annulment is created further down.
    const std::vector<Variant> wizyta = {Variant(obj->Pacjent()), Variant(obj->Pobyt())};
    forma_->UpdateFormState();
    ASSERT_TRUE(forma_->Akcja("actDoBledow")->isEnabled());
    EXPECT_EQ(forma_->Akcja("actDoBledow")->text(), QStringLiteral("Zapamiętaj dane zwolnienia jako błędne"));
    NaZakladce("Obsługa błędnych zwolnień");
    Kliknij("Zapamiętaj dane zwolnienia jako błędne");
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Brak serii / numeru błędnego zwolnienia"});
    // A refused action must not leave the record open for editing, or the page would hold unsaved
    // changes that the user never started.
    EXPECT_FALSE(Editing(forma_->Modul()->Zwolnienia));

    Exec("UPDATE ZWOLNIENIA SET BSERIADOK = 'ZY', BNUMERDOK = '7654321' WHERE PACJENT = ? AND POBYT = ?", wizyta);
    forma_->Modul()->OdswiezZwolnienia();
    forma_->UpdateFormState();
    interaction->errors.clear();
    NaZakladce("Obsługa błędnych zwolnień");
    Kliknij("Zapamiętaj dane zwolnienia jako błędne");
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    // When it succeeds, the action only fills the fields and leaves the record in editing. Nothing
    // is stored until "Zapisz", which is why the texts are read from the database after that
    // click.
    ASSERT_TRUE(Editing(forma_->Modul()->Zwolnienia));
    Kliknij("Zapisz");
    ASSERT_FALSE(Editing(forma_->Modul()->Zwolnienia)) << ::testing::PrintToString(interaction->errors);
    const auto bledne = Wiersze("SELECT OBSLUGABLEDOW, BLEDYO, BLEDYK FROM ZWOLNIENIA WHERE PACJENT = ? AND POBYT = ?",
                                wizyta);
    ASSERT_EQ(bledne.size(), 1u);
    EXPECT_EQ(bledne[0].substr(0, 2), "T|");
    std::string seria, numer;
    // The row begins "T|" and the original text directly after it. The search for the border
    // starts at 2 because the separator at position 1 is itself followed by an XML declaration and
    // would match at once. Subtracting 2 turns the found position into a length.
    const std::string oryginal = bledne[0].substr(2, bledne[0].find("|<?xml", 2) - 2);
    forma_->Wymiana().Zus().PobierzNumeryZLA(oryginal, seria, numer);
    EXPECT_EQ(seria + numer, "ZY7654321");

    // The certificate names no payer: "Płatnik nieznany".
    Exec("UPDATE ZWOLNIENIA SET PLT_NAZWA = NULL, KODANULOWANIA = 'A', PRZYCZYNAANULOWANIA = 'Wystawione błędnie' "
         "WHERE PACJENT = ? AND POBYT = ?",
         wizyta);
    forma_->Modul()->OdswiezZwolnienia();
    // The annulment needs the dictionary of reasons, which comes only with the login. Saving the
    // erroneous data before this needed no connection to ZUS.
    Kliknij("Zaloguj do ZUS");
    forma_->UpdateFormState();
    ASSERT_TRUE(forma_->Akcja("actAnulowanieZLA")->isEnabled());
    const std::size_t identyfikatory = Wyslane("pobierzIdentyfikatorDokumentu").size();
    interaction->questions.clear();
    Answer({}, true);
    Kliknij("Anulowanie");
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    EXPECT_EQ(interaction->questions,
              std::vector<std::string>{"Czy utworzyć dokumenty anulujące wystawione zwolnienie ?"});
    const Variant nr(Numer());
    ASSERT_GT(nr.AsInteger(), 0);
    EXPECT_EQ(Wiersze("SELECT PRZYPADEK FROM ZWOLNIENIA WHERE NUMER = ?", {nr}), std::vector<std::string>{"7"});
    // Payer 0 stands for the employer of the paper form. The name falls back to "Płatnik nieznany"
    // because it was cleared above, while the NIP still comes from the certificate.
    EXPECT_EQ(Wiersze("SELECT LP, WRAZLIWY, PUE, POWIADAMIANIE, NAZWA, NIP, PESEL, PASZPORT, PRZYPADEK, WYSYLKA, STATUS "
                      "FROM PLATNICY_ZWOLNIENIA WHERE NUMER = ?",
                      {nr}),
              std::vector<std::string>{"0|N|N|T|Płatnik nieznany|6761000000|<null>|<null>|7|1|D"});
    EXPECT_EQ(Wiersze("SELECT PLATNIK, WYSYLKA, PRZYPADEK, STATUS FROM WYSYLKA_ZWOLNIENIA WHERE NUMER = ?", {nr}),
              std::vector<std::string>{"0|1|7|D"});
    const auto zadania = Wyslane("pobierzIdentyfikatorDokumentu");
    ASSERT_EQ(zadania.size(), identyfikatory + 1);
    // Three identifiers are requested and not four: the erroneous certificate has an original and
    // a copy, the annulment only an original. The request count is compared with the value taken
    // before the click, so earlier requests cannot blur the result.
    EXPECT_NE(zadania.back().find("<IloscIdentyfikatorow>3</IloscIdentyfikatorow>"), std::string::npos);
    const auto dokumenty = Wiersze("SELECT LP, RODZAJ, SERIADOK, NUMERDOK, CAST(ODDNIA AS DATE) - CURRENT_DATE, "
                                   "CAST(DODNIA AS DATE) - CURRENT_DATE, STATUS FROM DOKUMENTY_ZWOLNIENIA "
                                   "WHERE NUMER = ? ORDER BY LP",
                                   {nr});
    EXPECT_EQ(dokumenty, (std::vector<std::string>{"1|ZLA|ZY|7654321|0|4|D", "2|AZLA|ZY|7654321|<null>|<null>|D"}));
    const auto id = Wiersze("SELECT IDORYG, IDKOPIA FROM DOKUMENTY_ZWOLNIENIA WHERE NUMER = ? ORDER BY LP", {nr});
    ASSERT_EQ(id.size(), 2u);
    // Only the first column is taken from the second row, since the annulment uses no identifier
    // for a copy. The three must be consecutive in the order original, copy, annulment.
    const std::string id1 = id[0].substr(0, id[0].find('|')), id2 = id[0].substr(id[0].find('|') + 1),
                      id3 = id[1].substr(0, id[1].find('|'));
    EXPECT_EQ(std::stol(id2), std::stol(id1) + 1);
    EXPECT_EQ(std::stol(id3), std::stol(id1) + 2);
    const auto teksty = Wiersze("SELECT ORYGINAL, KOPIA FROM DOKUMENTY_ZWOLNIENIA WHERE NUMER = ? ORDER BY LP", {nr});
    EXPECT_NE(teksty[0].find("id_dokumentu=\"" + id1 + "\""), std::string::npos);
    // The copy is searched from the border between the two texts onwards. Searching the whole row
    // would also accept an identifier that was written into the original by mistake.
    EXPECT_NE(teksty[0].find("id_dokumentu=\"" + id2 + "\"", teksty[0].find("|<?xml")), std::string::npos);
    EXPECT_NE(teksty[1].find("id_dokumentu=\"" + id3 + "\""), std::string::npos);

    // Sent with the series and number typed from the paper form.
    fake_.ZnanyNumer("ZY7654321");
    Wyslij();
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    EXPECT_EQ(interaction->infos, std::vector<std::string>{Linie(
                                      {"WYSŁANE DOKUMENTY", "ZLA (0:1:1 - oryginał) --> Przyjęty do ZUS ",
                                       "ZLA (0:1:1 - kopia) --> Przyjęty do ZUS ",
                                       "AZLA (0:1:2 - oryginał) --> Przyjęty do ZUS "})});
    EXPECT_EQ(fake_.Przyjete(), (std::vector<std::string>{"ZLAZY7654321", "AZLAZY7654321"}));
    EXPECT_EQ(Wiersze("SELECT MAPROFILPUE FROM ZWOLNIENIA WHERE NUMER = ?", {nr}), std::vector<std::string>{"T"});
    PoOperacji();
}

// A correction or annulment can be turned down for lack of the dictionary or of a justification.
// In both cases the refusal comes before the question, and the number of documents must stay what
// it was.
TEST_F(PrzygotowanieEZLA, AnAnnulmentOrCorrectionRefusedBeforehandWritesNothing)
{
    const Variant nr = DwaPlatnicyPoDwieWysylki();
    // The accepted state is written straight into the three tables, so the test has documents to
    // annul without ever having logged in. The number is '10' followed by LP, which gives each
    // document a different one.
    Exec("UPDATE DOKUMENTY_ZWOLNIENIA SET STATUS = 'P', SERIADOK = 'ZX', NUMERDOK = '10' || LP WHERE NUMER = ?", {nr});
    Exec("UPDATE WYSYLKA_ZWOLNIENIA SET STATUS = 'P' WHERE NUMER = ?", {nr});
    Exec("UPDATE PLATNICY_ZWOLNIENIA SET STATUS = 'P' WHERE NUMER = ?", {nr});
    const auto przed = Wiersze("SELECT COUNT(*) FROM DOKUMENTY_ZWOLNIENIA WHERE NUMER = ?", {nr});
    struct Wiersz {
        const char* nazwa;
        const char* zmiana;
        bool korekta;
        std::vector<std::string> infos, errors;
    };
    const Wiersz tabela[] = {
        // No ZUS session yet: the annulment reasons are not known.
        {"no dictionary", "KODANULOWANIA = 'A', PRZYCZYNAANULOWANIA = 'Błąd'", false,
         {"Proszę najpierw zalogować się do ZUS\n\rw celu pobrania słownika przyczyn anulowania\n\ra następnie "
          "opisać przyczynę anulowania"},
         {}},
        {"no dictionary, correction", "KODANULOWANIA = 'A', PRZYCZYNAANULOWANIA = 'Błąd'", true,
         {"Proszę najpierw zalogować się do ZUS\n\rw celu pobrania słownika przyczyn anulowania\n\ra następnie "
          "opisać przyczynę anulowania"},
         {}},
    };
    for (const Wiersz& w : tabela) {
        SCOPED_TRACE(w.nazwa);
        Exec(std::string("UPDATE ZWOLNIENIA SET ") + w.zmiana + " WHERE NUMER = ?", {nr});
        forma_->Modul()->OdswiezZwolnienia();
        forma_->UpdateFormState();
        // The same missing login is tried through both actions, and both must react alike: a hint
        // shown as information, no error and no question. The actions are enabled in this state,
        // so the check has to happen when they run.
        TQelCustomAction* a = w.korekta ? forma_->Akcja("actKorekta") : forma_->Akcja("actAnulowanieZLA");
        ASSERT_TRUE(a->isEnabled());
        interaction->infos.clear();
        interaction->errors.clear();
        interaction->questions.clear();
        Answer({}, true);
        a->trigger();
        EXPECT_EQ(interaction->infos, w.infos);
        EXPECT_EQ(interaction->errors, w.errors);
        EXPECT_EQ(interaction->questions, std::vector<std::string>{});
        EXPECT_EQ(forma_->Kontrolka<QTabWidget>("pcDane")->currentWidget(), forma_->Kontrolka("tsUzupelniajace"));
        EXPECT_EQ(Wiersze("SELECT COUNT(*) FROM DOKUMENTY_ZWOLNIENIA WHERE NUMER = ?", {nr}), przed);
    }
    // A back-dated certificate without its justification is not corrected.
    ZapiszCertyfikatLekarza();
    Kliknij("Zaloguj do ZUS");
    ASSERT_FALSE(forma_->Wymiana().PrzyczynyAnulowania().empty());
    // The reason for the annulment is still set from the loop and the dictionary is loaded by now,
    // so the missing justification is the only obstacle left. The start at today - 6 is what makes
    // one necessary.
    Exec("UPDATE ZWOLNIENIA SET ODDNIA = CURRENT_DATE - 6, UZASADNIENIE = NULL WHERE NUMER = ?", {nr});
    forma_->Modul()->OdswiezZwolnienia();
    forma_->UpdateFormState();
    interaction->errors.clear();
    interaction->questions.clear();
    Kliknij("Korekta");
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Brak uzasadnienia dla wstecznego zwolnienia"});
    EXPECT_EQ(interaction->questions, std::vector<std::string>{});
    EXPECT_EQ(Wiersze("SELECT COUNT(*) FROM DOKUMENTY_ZWOLNIENIA WHERE NUMER = ?", {nr}), przed);
    EXPECT_EQ(Wiersze("SELECT PRZYPADEK FROM ZWOLNIENIA WHERE NUMER = ?", {nr}), std::vector<std::string>{"1"});
}

// This joins the two previous paths: the erroneous paper certificate is annulled under payer 0,
// and new documents are made for the payers that ZUS names. The login must come between saving the
// erroneous data and the correction, as the reasons are read there.
TEST_F(PrzygotowanieEZLA, ACorrectionOfAnErroneousPaperCertificateAnnulsItAndIssuesANewOneForThePayersOfZus)
{
    ZapiszCertyfikatLekarza();
    Zwolnienie("CURRENT_DATE", "CURRENT_DATE + 4", "6761000000", "A");
    const std::vector<Variant> wizyta = {Variant(obj->Pacjent()), Variant(obj->Pobyt())};
    Exec("UPDATE ZWOLNIENIA SET BSERIADOK = 'ZY', BNUMERDOK = '7654321' WHERE PACJENT = ? AND POBYT = ?", wizyta);
    forma_->Modul()->OdswiezZwolnienia();
    forma_->UpdateFormState();
    NaZakladce("Obsługa błędnych zwolnień");
    Kliknij("Zapamiętaj dane zwolnienia jako błędne");
    Kliknij("Zapisz");
    ASSERT_FALSE(Editing(forma_->Modul()->Zwolnienia)) << ::testing::PrintToString(interaction->errors);
    Exec("UPDATE ZWOLNIENIA SET KODANULOWANIA = 'A', PRZYCZYNAANULOWANIA = 'Wystawione błędnie' "
         "WHERE PACJENT = ? AND POBYT = ?",
         wizyta);
    forma_->Modul()->OdswiezZwolnienia();
    Kliknij("Zaloguj do ZUS");
    forma_->UpdateFormState();
    ASSERT_TRUE(forma_->Akcja("actKorekta")->isEnabled());
    interaction->questions.clear();
    interaction->errors.clear();
    Answer({}, true);
    Kliknij("Korekta");
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    // The question goes by the certificate's case (1 so far), not by the mode.
    EXPECT_EQ(interaction->questions,
              std::vector<std::string>{"Czy anulować zwolnienie i utworzyć dokumenty korygujące ?"});
    const Variant nr(Numer());
    // Case 8 marks an erroneous certificate that is corrected, where the mere annulment gave case
    // 7. The payer, sending and certificate rows all carry it. Payer 0 keeps the firm's name here,
    // because in this test it was not cleared from the certificate.
    EXPECT_EQ(Wiersze("SELECT PRZYPADEK FROM ZWOLNIENIA WHERE NUMER = ?", {nr}), std::vector<std::string>{"8"});
    // The unknown payer with the erroneous certificate and its annulment, then
    // the payers of ZUS with a new certificate each, all case 8.
    EXPECT_EQ(Wiersze("SELECT LP, NAZWA, PRZYPADEK, WYSYLKA, STATUS FROM PLATNICY_ZWOLNIENIA WHERE NUMER = ? ORDER BY LP",
                      {nr}),
              (std::vector<std::string>{"0|Zakłady Krakowskie|8|1|D", "1|Firma Sp. z o.o.|8|1|D", "2||8|1|D"}));
    EXPECT_EQ(Wiersze("SELECT PLATNIK, WYSYLKA, PRZYPADEK, STATUS FROM WYSYLKA_ZWOLNIENIA WHERE NUMER = ? ORDER BY PLATNIK",
                      {nr}),
              (std::vector<std::string>{"0|1|8|D", "1|1|8|D", "2|1|8|D"}));
    // Payer 0 has the erroneous certificate and its annulment, both with the typed number. The new
    // documents follow as 3 and 4, one for each payer of ZUS, and have no series or number yet.
    EXPECT_EQ(Wiersze("SELECT PLATNIK, LP, RODZAJ, SERIADOK, NUMERDOK FROM DOKUMENTY_ZWOLNIENIA WHERE NUMER = ? "
                      "ORDER BY LP",
                      {nr}),
              (std::vector<std::string>{"0|1|ZLA|ZY|7654321", "0|2|AZLA|ZY|7654321", "1|3|ZLA|<null>|<null>",
                                        "2|4|ZLA|<null>|<null>"}));
    PoOperacji();
}

// --- the printout -----------------------------------------------------------------

} // namespace
