// The dialog of consents to a medical procedure on the embedded database
// against the loopback fake of the P1 consents service: the actions each
// history row allows, the fetch of the signed document, the templates menu
// following its changes, and the template actions without the right.
#include "QelDBGrid.h"
#include "dE_zgody.h"
#include "dlgZgodyPacNaSwiadMed.h"
#include "QelReportDatabase.h"
#include "dFirmy.h"
#include "prnZgodyPacjenta.h"
#include "support/QtTestApp.h"
#include "support/StanowiskoZgod.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolButton>
#include <QMenu>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

using namespace qel;
using namespace qel::p1;
using namespace qel::test;

namespace {

const std::string kZgody = "http://csioz.gov.pl/p1/zgody/mt/v20190530";

// Builds the children of a search reply in which only the status varies. The prefix ns2 is
// declared here, while ns3 is not: it is bound by the envelope the fake wraps around the reply, so
// this text is not well-formed XML by itself.
std::string Wyszukanie(const char* status)
{
    return "<wynikiWyszukiwaniaZgodyNaSwiadczenieMedyczne><ns2:wynikWyszukiwaniaZgodyNaSwiadczenieMedyczne "
           "xmlns:ns2=\"" + kZgody + "\">"
           "<ns2:dataRejestracji>2026-07-13T08:15:00+00:00</ns2:dataRejestracji>"
           "<ns2:identyfikatorSwiadczeniobiorcy><ns3:extension>1</ns3:extension><ns3:root>2</ns3:root>"
           "</ns2:identyfikatorSwiadczeniobiorcy><ns2:numerZgody>ZG-9</ns2:numerZgody><ns2:statusZgody>" +
           status + "</ns2:statusZgody></ns2:wynikWyszukiwaniaZgodyNaSwiadczenieMedyczne>"
                    "</wynikiWyszukiwaniaZgodyNaSwiadczenieMedyczne>" + kSukces;
}

// What each action of the history allows: status, fetch, copy, delete, print.
std::string Dozwolone(TdlgZgodyPacNaSwiadMed& d)
{
    // One digit per action keeps a whole state in one comparison: "10101" means that status, copy
    // and print are allowed, while fetch and delete are not.
    std::string s;
    for (TQelAction* a : {d.actPobierzStatus, d.actPobierzDokument, d.actPrzepiszDoNowego, d.actUsunDokument,
                          d.actDrukujDokument})
        s += a->isEnabled() ? '1' : '0';
    return s;
}

// Fills the title, the description of the procedure and the text of the consent. The tests of
// saving, sending, copying and printing start from these values.
void Wpisz(TdlgZgodyPacNaSwiadMed& d)
{
    d.edTytul->setText(QStringLiteral("Zgoda na zabieg"));
    d.edOpisZabiegu->setPlainText(QStringLiteral("Usunięcie znamienia"));
    d.edTrescZgody->setPlainText(QStringLiteral("Wyrażam zgodę"));
}

QStringList Wzory(TdlgZgodyPacNaSwiadMed& d)
{
    QStringList out;
    // The templates start at index 4 of the menu, after four other entries; a change in the number
    // of those entries has to be followed here and where a template is triggered by its index. A
    // star marks the checked one, as in "Badanie*".
    const QList<QAction*> a = d.PopupSlownika->actions();
    for (int i = 4; i < a.size(); ++i)
        out << a[i]->text() + (a[i]->isChecked() ? "*" : "");
    return out;
}

} // namespace

TEST(DialogZgodyNaSwiadczenie, EachStageOfADocumentAllowsItsOwnActions)
{
    // One document is led through its stages: saved, sent, found as signed, fetched. After each
    // step the stored row and the allowed actions are compared, so the order of the queued replies
    // must follow the order of the triggers.
    Stanowisko s;
    s.fake.Reply(Kanaly(true));
    auto d = s.Okno<TdlgZgodyPacNaSwiadMed>();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Zgody pacjenta na wykonanie zabiegu medycznego"));
    // The history is empty, so there is no row for any of the five actions to work on; sending
    // needs none, as it takes the document being typed.
    EXPECT_EQ(Dozwolone(*d), "00000");
    EXPECT_TRUE(d->actWyslijDokument->isEnabled());

    // Saved locally: deleted, printed and copied, never searched.
    Wpisz(*d);
    d->actZapamietajDokument->trigger();
    EXPECT_EQ(s.interaction->infos.back(), "Zapamietano");
    EXPECT_EQ(s.Wiersze("RODZAJ, ETAP, STATUS"), "4|0|LOKALNA\n");
    EXPECT_EQ(Dozwolone(*d), "00111");
    EXPECT_EQ(S(d->wTytul->text()), "Zgoda na zabieg");

    // Sent: searched, not fetched.
    s.fake.Reply("<numerZgody><ns3:numerZgody>ZG-9</ns3:numerZgody></numerZgody>" + kSukces);
    d->actWyslijDokument->trigger();
    EXPECT_EQ(s.interaction->infos.back(), "SUKCES");
    EXPECT_EQ(s.Wiersze("ETAP, STATUS, NR_ZGODY"), "0|LOKALNA|\n0|WYSTAWIONA|ZG-9\n");
    // The allowed actions depend on the current row. Sending added a second row and left the local
    // one in place, so the cursor is moved to the new one before the check.
    d->dmE_zgody().Zgody.Last();
    EXPECT_EQ(Dozwolone(*d), "10101");

    // The search moves the row from ETAP 0 to 1 and its status to PODPISANA, which opens the
    // fetch: "10101" becomes "11101".
    s.fake.Reply(Wyszukanie("PODPISANA"));
    d->actPobierzStatus->trigger();
    EXPECT_EQ(s.interaction->infos.back(), "\nAktualny status dokumentu zgody : PODPISANA");
    EXPECT_EQ(Dozwolone(*d), "11101");

    // A reply without the signed document changes nothing.
    s.fake.Reply(kSukces);
    d->actPobierzDokument->trigger();
    EXPECT_EQ(s.interaction->infos.back(), "Brak podpisanego dokumentu");
    EXPECT_EQ(s.Wiersze("ETAP, STATUS, WYNIK"), "0|LOKALNA|\n1|PODPISANA|\n");

    // The document travels as Base64 and WYNIK must hold the decoded text. The Polish letters show
    // that its UTF-8 bytes come through unchanged.
    const std::string podpisany = "<v20:trescZgody>podpisany Żółw</v20:trescZgody>";
    s.fake.Reply("<dokumentZgody><ns2:tresc xmlns:ns2=\"" + kZgody + "\">" + EncodeBase64(podpisany) +
                 "</ns2:tresc></dokumentZgody>" + kSukces);
    d->actPobierzDokument->trigger();
    EXPECT_EQ(s.interaction->infos.back(), "Pobrano podpisany dokument zgody");
    EXPECT_EQ(s.Wiersze("ETAP, STATUS, WYNIK"), "0|LOKALNA|\n1|ODEBRANA|" + podpisany + "\n");
    EXPECT_EQ(s.interaction->errors, std::vector<std::string>{});
    // The fake answers a request that fails its checks with a fault, so this loop also names the
    // check behind an earlier failure.
    for (const auto& r : s.fake.Requests())
        EXPECT_EQ(r.problems, std::vector<std::string>{}) << r.operation;

    // The local one goes after its question.
    d->dmE_zgody().Zgody.First();
    // The answers are used in order: no for the first deletion, yes for the second. The new object
    // has to be stored in s and installed with SetUserInteraction, since the test reads the one
    // and the program asks the other; its lists start empty.
    s.interaction = std::make_shared<ScriptedInteraction>(std::vector<bool>{false, true});
    SetUserInteraction(s.interaction);
    d->actUsunDokument->trigger();
    // After the refusal both rows are still there; the same question comes again at the next
    // trigger and then only the fetched row is left.
    EXPECT_EQ(s.Wiersze("STATUS"), "LOKALNA\nODEBRANA\n");
    d->actUsunDokument->trigger();
    EXPECT_EQ(s.interaction->questions,
              (std::vector<std::string>{"Czy usunąć lokalny dokument zgody ?", "Czy usunąć lokalny dokument zgody ?"}));
    EXPECT_EQ(s.Wiersze("STATUS"), "ODEBRANA\n");
}

TEST(DialogZgodyNaSwiadczenie, CopyingARowFillsTheNewDocument)
{
    Stanowisko s;
    s.fake.Reply(Kanaly(true));
    auto d = s.Okno<TdlgZgodyPacNaSwiadMed>();
    Wpisz(*d);
    d->actZapamietajDokument->trigger();
    // The two fields are emptied first, so that the texts found after copying can only have come
    // from the saved row and not from the typing.
    d->edTytul->clear();
    d->edOpisZabiegu->clear();
    d->actPrzepiszDoNowego->trigger();
    EXPECT_EQ(s.interaction->infos.back(), "Przepisano");
    EXPECT_EQ(S(d->edTytul->text()), "Zgoda na zabieg");
    EXPECT_EQ(S(d->edOpisZabiegu->toPlainText()), "Usunięcie znamienia");
}

TEST(DialogZgodyNaSwiadczenie, TheTemplatesMenuFollowsItsChangesAndNeedsTheRight)
{
    {
        Stanowisko s;
        s.fake.Reply(Kanaly(true));
        auto d = s.Okno<TdlgZgodyPacNaSwiadMed>();
        // A title is typed so that its absence cannot be the reason for the disabled actions; what
        // is left is the missing right.
        d->edTytul->setText(QStringLiteral("Cokolwiek"));
        for (TQelAction* a : {d->actNowyDok, d->actAktualizujDok, d->actDokUsun}) {
            EXPECT_FALSE(a->isVisible()) << S(a->text());
            EXPECT_FALSE(a->isEnabled()) << S(a->text());
        }
    }
    Stanowisko s;
    // The right and the template are in place before the dialog is created, because the menu is
    // compared straight after opening, with no refresh in between.
    s.srodowisko->rights["ADMINISTRACYJNE/MEMOPOPUP"] = "YES";
    s.db.Exec("INSERT INTO SLOWNIK_ZGOD (KLUCZ, TYTUL, PACOPISZABIEGU) VALUES (7, 'Badanie', 'Opis badania')");
    s.fake.Reply(Kanaly(true));
    auto d = s.Okno<TdlgZgodyPacNaSwiadMed>();
    EXPECT_EQ(Wzory(*d), QStringList{"Badanie"});
    EXPECT_FALSE(d->actNowyDok->isEnabled());
    EXPECT_FALSE(d->actAktualizujDok->isEnabled());

    // An empty title is refused before any question.
    s.interaction = std::make_shared<ScriptedInteraction>(std::vector<bool>{true, true, true});
    SetUserInteraction(s.interaction);
    // Three spaces are not an empty string, so this checks that a title of blanks alone counts as
    // missing.
    d->edTytul->setText(QStringLiteral("   "));
    d->actNowyDok->trigger();
    EXPECT_EQ(s.interaction->errors, std::vector<std::string>{"Brak tytułu dokumentu"});
    EXPECT_EQ(s.interaction->questions, std::vector<std::string>{});

    // Index 4 is the first template. Choosing it fills the fields, sets its star and makes key 7
    // the current one, on which replacing and deleting then work.
    d->PopupSlownika->actions()[4]->trigger();
    EXPECT_EQ(S(d->edTytul->text()), "Badanie");
    EXPECT_EQ(S(d->edOpisZabiegu->toPlainText()), "Opis badania");
    EXPECT_EQ(Wzory(*d), QStringList{"Badanie*"});
    EXPECT_EQ(d->BiezacyWzor(), 7);

    d->edTytul->setText(QStringLiteral("Artroskopia"));
    d->actNowyDok->trigger();
    // The menu goes by title, not by time of creation: Artroskopia, added last, stands before
    // Badanie. The new template also takes the star over and becomes current.
    EXPECT_EQ(Wzory(*d), (QStringList{"Artroskopia*", "Badanie"}));
    const std::int64_t nowy = d->BiezacyWzor();
    EXPECT_GT(nowy, 0);
    EXPECT_NE(nowy, 7);

    d->edOpisZabiegu->setPlainText(QStringLiteral("Artroskopia kolana"));
    d->edTytul->setText(QStringLiteral("Artroskopia kolana"));
    d->actAktualizujDok->trigger();
    // The number of entries and the key stay the same, so the current template was overwritten and
    // no second one was added.
    EXPECT_EQ(Wzory(*d), (QStringList{"Artroskopia kolana*", "Badanie"}));
    EXPECT_EQ(d->BiezacyWzor(), nowy);

    d->actDokUsun->trigger();
    // After the deletion no other template takes its place as current: Badanie has no star and the
    // key is 0.
    EXPECT_EQ(Wzory(*d), QStringList{"Badanie"});
    EXPECT_EQ(d->BiezacyWzor(), 0);
    EXPECT_EQ(s.interaction->questions,
              (std::vector<std::string>{"Czy utworzyć nowy wzór dokumentu zgody ?",
                                        "Czy zapamiętać nowy wzór dokumentu zgody na miejsce bieżącego ?",
                                        "Czy usunąć bieżący wzór dokumentu zgody ?"}));
    // Work on templates must leave the patient's history of consents empty.
    EXPECT_EQ(s.Wiersze("RODZAJ"), "");
}

TEST(DialogZgodyNaSwiadczenie, TheSignedDocumentIsTheTextOfTheReplysFirstDocument)
{
    // Two documents with different contents show that the first one wins. Its tresc has a prefix
    // and the second has none, so a search for the bare name alone would return "druga".
    EXPECT_EQ(RozpakujOdpowiedz("<r><dokumentZgody><x:tresc xmlns:x=\"u\">" + EncodeBase64("Zgoda ąę") +
                                "</x:tresc></dokumentZgody><dokumentZgody><tresc>" + EncodeBase64("druga") +
                                "</tresc></dokumentZgody></r>"),
              "Zgoda ąę");
    // A reply without a document gives an empty text and no error.
    EXPECT_EQ(RozpakujOdpowiedz("<r><wynik/></r>"), "");
}

namespace {

// Turns a PDF into plain text through pdftotext, where "-" sends the result to standard output. If
// the program does not finish within 20 seconds the result is empty, so the searches for expected
// lines fail.
QString PdfText(const QString& pdf)
{
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    if (!p.waitForFinished(20000))
        return {};
    // With -layout the columns are padded with runs of spaces. Each line is squeezed to single
    // spaces but the line breaks stay, so an expected text must lie within one printed line.
    QStringList linie = QString::fromUtf8(p.readAllStandardOutput()).split('\n');
    for (QString& l : linie)
        l = l.simplified();
    return linie.join('\n');
}

} // namespace

TEST(DialogZgodyNaSwiadczenie, ThePrintoutShowsTheSelectedRowNotTheDocumentBeingTyped)
{
    // The outside program may be absent; the test is skipped then, before the stand is built.
    if (std::system("pdftotext -v > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdftotext missing";
    Stanowisko s;
    s.fake.Reply(Kanaly(true));
    auto d = s.Okno<TdlgZgodyPacNaSwiadMed>();
    Wpisz(*d);
    // The choice is made before saving, so it belongs to the stored row; the printout shows it as
    // "Typ oświadczenia : WIELOKROTNY".
    d->cbOswTyp->setCurrentIndex(1);
    d->edOswTresc[0]->setPlainText(QStringLiteral("Zgadzam się na usunięcie znamienia"));
    d->actZapamietajDokument->trigger();
    // What is typed afterwards is not printed.
    d->edOpisZabiegu->setPlainText(QStringLiteral("Inny zabieg w edycji"));

    auto raporty = std::make_shared<DatabaseReportEnvironment>();
    raporty->OwnerFirmSource = [&s] { return DaneFirmyWlasciciela(*s.system, 1); };
    auto poprzednie = SetReportEnvironment(raporty);
    // The printout's form is registered under its class name before the action is triggered and
    // removed straight after. The form made by then stays reachable through Wydruk().
    RegisterFormFactory("TprnZgodyPacjenta", [] { return new TprnZgodyPacjenta(); });
    d->actDrukujDokument->trigger();
    UnregisterFormFactory("TprnZgodyPacjenta");
    EXPECT_EQ(s.interaction->errors, std::vector<std::string>{});
    auto* prn = qobject_cast<TprnZgodyPacjenta*>(d->Wydruk());
    ASSERT_NE(prn, nullptr);
    EXPECT_EQ(prn->windowTitle(), QStringLiteral("Zgody pacjenta"));
    // The first argument names the report to print, and the same code selects it in the form
    // below.
    EXPECT_EQ(prn->ArgsAsString(0), "SWM");
    ASSERT_TRUE(prn->SelectReport("SWM"));
    EXPECT_FALSE(prn->CurrentReport()->StandardVisible);
    EXPECT_FALSE(prn->CurrentReport()->SqlVisible);
    EXPECT_EQ(prn->CurrentReport()->Caption, "Dokument zgody na świadczenie medyczne");
    // The four settings of the form's right are joined with "|", so that one comparison covers
    // them and a failure shows them together.
    const auto& prawa = prn->ActionList()->GetParams();
    EXPECT_EQ(prawa.ReadAsString("USERRIGHTS", "ZAKLADKA") + "|" + prawa.ReadAsString("USERRIGHTS", "PRAWO") + "|" +
                  prawa.ReadAsString("USERRIGHTS", "RODZAJ") + "|" + prawa.ReadAsString("USERRIGHTS", "DOMYSLNIE"),
              "MEDYCYNA|PRNZGODYPAC|R|SEEK");

    qeltest::SaveScreenshot(prn, "prnZgodyPacjenta.png");
    QTemporaryDir dir;
    const QString plik = dir.filePath("swm.pdf");
    prn->ExportPdf(plik.toStdString());
    const QString tekst = PdfText(plik);
    // The list mixes fixed headings with values of the saved row; the missing line is printed
    // together with the whole text, which makes a wrapped or changed line easy to find.
    for (const char* linia :
         {"DOKUMENT ZGODY NA WYKONANIE ŚWIADCZENIA MEDYCZNEGO", "Status : LOKALNA", "Typ oświadczenia : WIELOKROTNY",
          "ZGODA ŚWIADOMA NA WYKONANIE", "Usunięcie znamienia", "Wyrażam zgodę",
          "Świadomie bez zastrzeżeń wyrażam zgodę na proponowaną procedurę medyczną",
          "Zgadzam się na usunięcie znamienia", "Uwagi pacjenta:",
          "Czytelny podpis pacjenta w przypadku wystąpienia uwag"})
        EXPECT_TRUE(tekst.contains(QString::fromUtf8(linia))) << linia << "\n" << tekst.toStdString();
    EXPECT_FALSE(tekst.contains(QStringLiteral("Inny zabieg w edycji"))) << tekst.toStdString();
    // The earlier environment goes back while s still exists, because the one set here holds a
    // lambda with a reference to it.
    SetReportEnvironment(poprzednie);
}

TEST(DialogZgodyNaSwiadczenie, ThePerformingWorkerIsAP1PractitionerAndCanBeCleared)
{
    Stanowisko s;
    s.fake.Reply(Kanaly(true));
    auto d = s.Okno<TdlgZgodyPacNaSwiadMed>();
    EXPECT_TRUE(d->btnWykonawcaUsun->isHidden());
    // The name passed is just "L", yet the document gets "Kowalski Jan" with his number and type:
    // these details are looked up by the key 100 and not taken from the caller.
    d->WybranoPracownika(100, "L");
    // A reference, so the comparison after the click sees the cleared values without fetching the
    // document again.
    const DokZgody& dok = d->dmE_zgody().DokZgody_;
    EXPECT_EQ(std::to_string(dok.PracKlucz) + "|" + dok.PracDane + "|" + dok.PracExt + "|" + dok.PracTyp,
              "100|Kowalski Jan|1234567|LEK");
    EXPECT_FALSE(dok.PracRoot.empty());
    EXPECT_EQ(S(d->edWykonawca->text()), "Kowalski Jan");
    EXPECT_FALSE(d->btnWykonawcaUsun->isHidden());
    d->btnWykonawcaUsun->click();
    // Clearing must reach all five fields: key 0 and four empty texts joined by four bars give
    // "0||||". A leftover identifier would otherwise describe a worker no longer chosen.
    EXPECT_EQ(std::to_string(dok.PracKlucz) + "|" + dok.PracDane + "|" + dok.PracRoot + "|" + dok.PracExt + "|" +
                  dok.PracTyp,
              "0||||");
    EXPECT_EQ(S(d->edWykonawca->text()), "");
    EXPECT_TRUE(d->btnWykonawcaUsun->isHidden());
}
