// The certificate choice, the signature dialog and the XML viewer frame
// under the offscreen platform; pictures of both dialogs for
// scripts/screenshots.sh.
#include "QelErrors.h"
#include "QelDialogs.h"
#include "QelUserInteraction.h"
#include "dXMLSecure.h"
#include "dlgPodpisXML.h"
#include "dlgWyborCertyfikatu.h"
#include "rmkXML.h"
#include "support/QtTestApp.h"
#include "support/SigningFixture.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <fstream>

using namespace qel;
using namespace qel::testing;

namespace {

const std::string kPass = "Has#lo-1";
// The viewer tests count on this shape: a declaration, a root with an Id, and three children,
// namely a text element with three attributes, a comment and an element without text.
const std::string kDoc =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<skierowanie xmlns=\"urn:test\" Id=\"sk1\">"
    "<pacjent nazwisko=\"Kowalska\" imie=\"Anna\" numer=\"12\">dane</pacjent>"
    "<!-- uwaga --><pozycja typ=\"A\" nazwa=\"Morfologia\"/></skierowanie>";

QString Folder()
{
    QString dir = qEnvironmentVariable("QEL_SCREENSHOT_DIR");
    if (dir.isEmpty())
        dir = QString(QEL_BINARY_DIR) + "/screenshots";
    QDir().mkpath(dir);
    return dir;
}

// Pending events are processed first, so that layout and painting are done before the picture is
// taken. A file that was written but is empty counts as a failure too.
bool Save(QWidget* widget, const QString& name)
{
    QCoreApplication::processEvents();
    const QString path = Folder() + "/" + name;
    return widget->grab().save(path) && QFileInfo(path).size() > 0;
}

// The validity surrounds the present, from 30 days back to 335 days ahead. The ordinal lp is given
// separately from the position in the list, so a test can make the two differ.
WierszCertyfikatu Row(int lp, const std::string& dla, const std::string& id)
{
    WierszCertyfikatu w;
    w.Lp = lp;
    w.ID = id;
    w.Dla = dla;
    w.Przez = "Centrum Kwalifikowane";
    w.WazneOd = Now() - 30;
    w.WazneDo = Now() + 335;
    w.KluczPrywatny = true;
    w.OpisKlucza = "Jest klucz prywatny";
    return w;
}

// The certificate in use, the kind of signature, the time-stamp address and the user interaction
// are all global, so each test starts by resetting them. Questions go to a scripted interaction in
// place of real windows.
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui_ = std::make_shared<ScriptedInteraction>();
        previous_ = SetUserInteraction(ui_);
        ZapomnijCert();
        UstawRodzajPodpisu(0);
        // The address is read from tsa_ at each call, so a test can configure a server halfway
        // through by assigning the field. The lambda holds this, which is why TearDown replaces it
        // before the fixture is destroyed.
        UstawZrodloAdresuZnacznika([this] { return tsa_; });
    }
    void TearDown() override
    {
        ZapomnijCert();
        UstawZrodloAdresuZnacznika({});
        SetUserInteraction(previous_);
    }
    // Both certificates are made once and shared by the tests of this program. The first signs
    // itself as a CA; the second, with default options, is issued by it and does the signing.
    static const Issued& Signer()
    {
        static const Issued ca = [] {
            CertOptions s;
            s.cn = "CA";
            s.ca = true;
            return Issue(s, nullptr);
        }();
        static const Issued user = Issue(CertOptions{}, &ca);
        return user;
    }
    std::shared_ptr<ScriptedInteraction> ui_;
    std::shared_ptr<UserInteraction> previous_;
    std::string tsa_;
    TempDir dir_;
};

TEST_F(DialogTest, CertificateChoiceTakesTheRowUnderTheCursor)
{
    // The ordinals are 1 and 3 while the indexes are 0 and 1. Picking the second row must
    // therefore give 1, which shows that the position is returned and not Lp.
    const std::vector<WierszCertyfikatu> rows = {Row(1, "Jan Kowalski", "01 23"), Row(3, "Anna Nowak", "0A 1B")};
    {
        TdlgWyborCertyfikatu dlg(rows);
        EXPECT_EQ(dlg.windowTitle(), "Wybór certyfikatu");
        EXPECT_EQ(dlg.btnOK->text(), "Pobierz");
        QStringList headers;
        for (int c = 0; c < dlg.grdCertyfikaty->columnCount(); ++c)
            headers << dlg.grdCertyfikaty->horizontalHeaderItem(c)->text();
        EXPECT_EQ(headers, (QStringList{"Wystawiony dla", "Wystawiony przez", "Ważny od", "Ważny do", "Identyfikator"}));
        EXPECT_EQ(dlg.grdCertyfikaty->item(1, 4)->text(), "0A 1B");
        // Action states are brought up to date by hand before the check, as this dialog is not run
        // modally.
        dlg.ActionList()->UpdateFormState(true, true);
        EXPECT_TRUE(dlg.acnOK->isEnabled());
        dlg.show();
        EXPECT_TRUE(Save(&dlg, "secure-wybor-certyfikatu.png"));
    }
    // The callback has to be registered before the call that opens the dialog, because that call
    // returns only once the dialog is closed.
    qeltest::WhenModal([](QWidget* w) {
        auto* dlg = qobject_cast<TdlgWyborCertyfikatu*>(w);
        ASSERT_NE(dlg, nullptr);
        dlg->grdCertyfikaty->setCurrentCell(1, 0);
        dlg->btnOK->click();
    });
    EXPECT_EQ(WybierzCertyfikatOkno(rows), 1);
    qeltest::WhenModal([](QWidget* w) { qobject_cast<TdlgWyborCertyfikatu*>(w)->btnCancel->click(); });
    EXPECT_EQ(WybierzCertyfikatOkno(rows), -1);
}

TEST_F(DialogTest, AnEmptyChoiceCannotBeTaken)
{
    TdlgWyborCertyfikatu dlg({});
    dlg.ActionList()->UpdateFormState(true, true);
    EXPECT_FALSE(dlg.acnOK->isEnabled());
    // An empty grid has no cell to click, so the signal is emitted directly. Biezacy() is -1 at
    // that point, and the handler must not press OK.
    emit dlg.grdCertyfikaty->cellDoubleClicked(0, 0);
    EXPECT_NE(dlg.result(), QDialog::Accepted);
}

TEST_F(DialogTest, SignatureDialogSignsTheChosenKind)
{
    // Key and certificate are loaded from one PEM text, so that the service has something to sign
    // with.
    WczytajCert(Signer().pemBundle(kPass), kPass);
    const std::string file = (dir_.path() / "podpisany.xml").string();
    // The answers are used in order: "No" for the first click on the button, "Yes" for the second.
    ui_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{false, true});
    SetUserInteraction(ui_);
    // Set inside the callback, so the check after the dialog also proves that the callback got as
    // far as the picture. A failed ASSERT there would leave only the lambda, not the test.
    bool shot = false;
    qeltest::WhenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<TdlgPodpisXML*>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->windowTitle(), "Podpis dokumentu elektronicznego");
        EXPECT_EQ(dlg->PanelTytulu->text(), "  Skierowanie do podpisu");
        EXPECT_EQ(dlg->btnOK->text(), "Podpisz");
        EXPECT_TRUE(dlg->rbKwalifikowany->isChecked());
        EXPECT_FALSE(dlg->rbZCzasem->isVisible());   // no time-stamping server
        EXPECT_FALSE(dlg->xmlDokumentu->PodpisElektroniczny());
        shot = Save(dlg, "secure-podpis-dokumentu.png");
        dlg->btnOK->click();   // "No": stays open, nothing signed
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_TRUE(PodpisanyDokument().empty());
        dlg->btnOK->click();   // "Yes"
    });
    ASSERT_TRUE(PodpisDokumentuXML("Skierowanie do podpisu", kDoc, file, false)) << BladPodpisu();
    EXPECT_TRUE(shot);
    // The same question twice: a refusal is not remembered, and each click asks again.
    EXPECT_EQ(ui_->questions, (std::vector<std::string>{"Czy podpisać dokument ?", "Czy podpisać dokument ?"}));
    // A file without the enveloped flag: the enveloping form, RSA-SHA256.
    EXPECT_EQ(PodpisanyDokument().rfind("<ds:Signature", 0), 0u);
    EXPECT_NE(PodpisanyDokument().find("xmldsig-more#rsa-sha256"), std::string::npos);
    // The dialog's copy and the service's own result must be the same text.
    EXPECT_EQ(PodpisanyDokument(), WynikPodpisu());
    EXPECT_EQ(RodzajPodpisu(), 0);
}

TEST_F(DialogTest, TheTimeStampKindIsRememberedAndFailsWithoutAServer)
{
    WczytajCert(Signer().pemBundle(kPass), kPass);
    UstawRodzajPodpisu(1);
    // No answers are listed, so the default given as the second argument applies. It has to mean
    // "Yes", since the missing server is reported only after the question has been passed.
    ui_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{}, true);
    SetUserInteraction(ui_);
    qeltest::WhenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<TdlgPodpisXML*>(w);
        ASSERT_NE(dlg, nullptr);
        // Visible although no server is set, because the kind remembered is 1.
        EXPECT_TRUE(dlg->rbZCzasem->isVisible());
        EXPECT_TRUE(dlg->rbZCzasem->isChecked());
        dlg->btnOK->click();
        EXPECT_TRUE(dlg->isVisible());   // the error is shown, the dialog stays
        dlg->btnCancel->click();
    });
    EXPECT_FALSE(PodpisDokumentuXML("Recepta", kDoc, "", false));
    EXPECT_EQ(ui_->errors, (std::vector<std::string>{"Brak adresu serwera znakowania czasem"}));
    // PodpisDokumentuXML cleared the result at its start, and a failed signing does not fill it.
    EXPECT_TRUE(PodpisanyDokument().empty());

    // With a server configured the option is offered to a qualified signer too.
    UstawRodzajPodpisu(0);
    // Assigned between two dialogs: Install asks for the address anew, so the option now appears
    // while the remembered kind 0 stays checked. The dialog is cancelled, so nothing is signed
    // here.
    tsa_ = "http://127.0.0.1:1/tsa";
    qeltest::WhenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<TdlgPodpisXML*>(w);
        EXPECT_TRUE(dlg->rbZCzasem->isVisible());
        EXPECT_TRUE(dlg->rbKwalifikowany->isChecked());
        dlg->btnCancel->click();
    });
    EXPECT_FALSE(PodpisDokumentuXML("Recepta", kDoc, "", false));
}

TEST_F(DialogTest, TheReportIsShownInTheTextWindow)
{
    ZainstalujOknaPodpisu();
    QString title, text;
    qeltest::WhenModal([&](QWidget* w) {
        title = w->windowTitle();
        if (auto* editor = w->findChild<QPlainTextEdit*>())
            text = editor->toPlainText();
        // The report window is modal, so it has to be closed here or the verification call below
        // would not return.
        if (auto* dlg = qobject_cast<QDialog*>(w))
            dlg->accept();
    });
    // kDoc carries no signature, so the report has two lines; the window shows them joined by a
    // line break.
    const auto lines = WeryfikujPodpisXML(kDoc, true);
    EXPECT_EQ(title, "Weryfikacja podpisu elektronicznego");
    EXPECT_EQ(text, "Wystąpił błąd podczas weryfikacji\n--> Brak podpisu w danych XML");
    EXPECT_EQ(lines.size(), 2u);
    // The windows installed above are global, so they are taken out again for the tests that
    // follow.
    UstawWyborCertyfikatu({});
    UstawPokazRaportu({});
}

// Runs the real question window, not the scripted one: the typed text must be hidden, an accepted
// answer must reach the caller's string, and a cancel must give false.
TEST(SecretQuestion, TypedMaskedAndCancelled)
{
    WidgetUserInteraction ui;
    qeltest::WhenModal([](QWidget* w) {
        auto* dlg = qobject_cast<QInputDialog*>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->textEchoMode(), QLineEdit::Password);
        EXPECT_EQ(dlg->labelText(), "PIN tokenu karta :");
        dlg->setTextValue("1234");
        dlg->accept();
    });
    std::string answer;
    EXPECT_TRUE(ui.AskSecret("PIN tokenu karta :", answer));
    EXPECT_EQ(answer, "1234");
    qeltest::WhenModal([](QWidget* w) { qobject_cast<QInputDialog*>(w)->reject(); });
    EXPECT_FALSE(ui.AskSecret("PIN tokenu karta :", answer));
}

TEST(SignatureFlags, TheDialogsSwitches)
{
    // For kind 0 the enveloping form needs both a file name and a cleared flag: "a.xml" with false
    // gives it, while "a.xml" with true, or no name at all, gives the enveloped transform. Kind 1
    // takes the transform in any case and drops the file name, so "a.xml" comes out empty.
    struct Case {
        const char* name;
        int kind;
        std::string file;
        bool enveloped;
        bool enveloping, transform, timeStamp;
        std::string fileOut;
    } cases[] = {
        {"qualified, enveloped, to a file", 0, "a.xml", true, false, true, false, "a.xml"},
        {"qualified, file only", 0, "a.xml", false, true, false, false, "a.xml"},
        {"qualified, nothing", 0, "", false, false, true, false, ""},
        {"time stamp ignores file and flag", 1, "a.xml", true, false, true, true, ""},
    };
    for (const auto& k : cases) {
        const OpcjePodpisu o = OpcjePodpisuDokumentu(k.kind, k.file, k.enveloped);
        // These three settings do not depend on the arguments, so they are checked alike for each
        // row.
        EXPECT_TRUE(o.AxAdES) << k.name;
        EXPECT_TRUE(o.AIncludeKeyValue) << k.name;
        EXPECT_FALSE(o.AIncludeSubject) << k.name;
        EXPECT_EQ(o.AEnveloping, k.enveloping) << k.name;
        EXPECT_EQ(o.ATransformEnveloped, k.transform) << k.name;
        EXPECT_EQ(o.ATimeStamp, k.timeStamp) << k.name;
        EXPECT_EQ(o.AFileName, k.fileOut) << k.name;
    }
}

TEST(XmlViewer, TreeCaptionsAttributesAndSignature)
{
    TrmkXML frame;
    frame.SetTytul("Dokument");
    frame.SetXML(kDoc);
    ASSERT_TRUE(frame.IsData());
    // The declaration first, then the root element, opened one level.
    ASSERT_EQ(frame.MainView->topLevelItemCount(), 2);
    EXPECT_EQ(frame.MainView->topLevelItem(0)->text(0), "xml");
    // The root is at index 1, because the declaration takes index 0.
    QTreeWidgetItem* root = frame.MainView->topLevelItem(1);
    // The space before the bracket follows the id part and stays when there is no number after it.
    EXPECT_EQ(root->text(0), "skierowanie (sk1 )");
    EXPECT_TRUE(root->isExpanded());
    ASSERT_EQ(root->childCount(), 3);
    EXPECT_EQ(root->child(0)->text(0), "pacjent (Anna Kowalska 12)");
    EXPECT_EQ(root->child(0)->childCount(), 0);   // a leaf: its text is not a node
    EXPECT_EQ(root->child(1)->text(0), "#comment");
    EXPECT_EQ(root->child(2)->text(0), "pozycja (A : Morfologia )");
    EXPECT_FALSE(frame.PodpisElektroniczny());

    // Selecting a node fills the attribute grid and, for a leaf with text, the memo. The navigator
    // steps below start from this selection.
    frame.MainView->setCurrentItem(root->child(0));
    EXPECT_TRUE(frame.IsNode());
    EXPECT_EQ(frame.grdArgumenty->rowCount(), 3);
    EXPECT_EQ(frame.grdArgumenty->item(0, 0)->text(), "nazwisko");
    EXPECT_EQ(frame.Memo->toPlainText(), "dane");
    // The current attribute with the navigator.
    frame.findChild<QPushButton*>("Last")->click();
    // The attributes stand in document order: nazwisko, imie, numer. Last therefore lands on
    // numer, Prior goes back to imie and First to nazwisko.
    EXPECT_EQ(frame.NazwaPola->text(), "numer");
    EXPECT_EQ(frame.DBMemo->toPlainText(), "12");
    frame.findChild<QPushButton*>("Prior")->click();
    EXPECT_EQ(frame.NazwaPola->text(), "imie");
    frame.findChild<QPushButton*>("First")->click();
    EXPECT_EQ(frame.NazwaPola->text(), "nazwisko");
    EXPECT_FALSE(frame.Memo->isHidden());
    // The root has child nodes and is no leaf, so the memo must disappear when it is selected.
    frame.MainView->setCurrentItem(root);
    EXPECT_TRUE(frame.Memo->isHidden());

    // The root is the selected node here, and the two buttons close and reopen it.
    frame.MinusClick();
    EXPECT_FALSE(root->isExpanded());
    frame.PlusClick();
    EXPECT_TRUE(root->isExpanded());

    frame.SetXML("<a><ds:Signature xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"/></a>");
    EXPECT_TRUE(frame.PodpisElektroniczny());
    // Not well-formed: the error reaches the caller, the previous tree stays.
    EXPECT_THROW(frame.SetXML("<a><b></a>"), Error);
    EXPECT_EQ(frame.MainView->topLevelItem(0)->text(0), "a");
    frame.SetXML("");
    EXPECT_FALSE(frame.IsData());
    // Saving must throw when there is no document; coming back normally is the failure, hence
    // ADD_FAILURE right after the call.
    try {
        frame.ZapiszJakoClick();
        ADD_FAILURE() << "saved nothing";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Brak danych do zapisu");
    }
}

TEST(XmlViewer, SavingAsksBeforeReplacingAFile)
{
    TempDir dir;
    // Two saves to the same file: the first is answered "No", the second "Yes".
    auto ui = std::make_shared<ScriptedInteraction>(std::vector<bool>{false, true});
    auto previous = SetUserInteraction(ui);
    TrmkXML frame;
    frame.SetXML(kDoc);
    // The file exists beforehand with other content, which is what makes the viewer ask.
    const std::string file = dir.file("dok.xml", "stare");
    // Takes the place of the file chooser, so no window opens and both saves get the same path.
    frame.ChooseSaveFile = [&] { return file; };
    frame.ZapiszJakoClick();
    EXPECT_EQ(ui->questions, (std::vector<std::string>{"Wskazany plik istnieje\n\rCzy zapisać dane na jego miejsce ?"}));
    {
        std::ifstream in(file);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), "stare")
            << "No leaves the file as it was";
    }
    frame.ZapiszJakoClick();
    std::ifstream in(file);
    std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The saved file must equal the source text byte for byte, declaration and line break
    // included.
    EXPECT_EQ(saved, kDoc);
    // This test does not use the DialogTest fixture, so it has to put the previous interaction
    // back itself.
    SetUserInteraction(previous);
}

// The caption of a node: its qualified name, then the first id or type, the
// name (or first name and surname, or kind or date) and the number.
TEST(XmlViewer, CaptionsFromTheIdNameAndNumberAttributes)
{
    // In the first row id 5, name X and number 7 give "5 : X 7". The colon appears only between an
    // id or type and a name, so a person without an id has none. The first name goes before the
    // surname although the attributes come the other way round. Names match in differing letter
    // case, as Nazwisko and NUMER show, and an element with only an empty id and an unknown
    // attribute gets no brackets at all.
    const std::pair<const char*, const char*> tabela[] = {
        {"<pozycja id=\"5\" nazwa=\"X\" numer=\"7\"/>", "pozycja (5 : X 7)"},
        {"<osoba nazwisko=\"Kowalski\" imie=\"Jan\"/>", "osoba (Jan Kowalski )"},
        {"<osoba Nazwisko=\"Kowalski\"/>", "osoba (Kowalski )"},
        {"<element inny=\"1\" id=\"\"/>", "element"},
        {"<p:wpis xmlns:p=\"urn:x\" Typ=\"T\"/>", "p:wpis (T )"},
        {"<zlecenie Data=\"2026-12-01\" NUMER=\"3\"/>", "zlecenie (2026-12-01 3)"},
        {"<grupa GRUPA=\"G\" name=\"Nazwa\"/>", "grupa (G : Nazwa )"},
    };
    TrmkXML frame;
    for (const auto& [tekst, podpis] : tabela) {
        SCOPED_TRACE(tekst);
        // One frame serves all rows, so each text must fully replace the tree before it; the count
        // of 1 below would show a leftover.
        frame.SetXML(tekst);
        ASSERT_EQ(frame.MainView->topLevelItemCount(), 1);
        EXPECT_EQ(frame.MainView->topLevelItem(0)->text(0).toStdString(), podpis);
    }
}

// Text-only elements and comments are leaves showing their text in the memo;
// a processing instruction is not a leaf and has no children. The text keeps
// every character it came with.
TEST(XmlViewer, LeavesCommentsAndProcessingInstructions)
{
    const std::string tekst = "<a><?obrobka dane?><!-- uwaga --><tekst>zażółć gęślą</tekst><pusty/></a>";
    TrmkXML frame;
    frame.SetXML(tekst);
    // The text is given back exactly as it was set, not written out again from the tree.
    EXPECT_EQ(frame.XML(), tekst);
    QTreeWidgetItem* a = frame.MainView->topLevelItem(0);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->isExpanded());
    // memo tells whether the memo is to be visible for the node; tresc is compared only when it
    // is. The comment's " uwaga " keeps the spaces at both ends.
    struct Wiersz {
        const char* podpis;
        bool memo;
        const char* tresc;
    };
    const Wiersz tabela[] = {
        {"obrobka", false, ""}, {"#comment", true, " uwaga "}, {"tekst", true, "zażółć gęślą"}, {"pusty", false, ""}};
    ASSERT_EQ(a->childCount(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(tabela[i].podpis);
        QTreeWidgetItem* w = a->child(i);
        EXPECT_EQ(w->text(0).toStdString(), tabela[i].podpis);
        EXPECT_EQ(w->childCount(), 0);
        frame.MainView->setCurrentItem(w);
        // An empty element has no text to show, so "pusty" hides the memo just as the processing
        // instruction does.
        EXPECT_EQ(!frame.Memo->isHidden(), tabela[i].memo);
        if (tabela[i].memo) {
            EXPECT_EQ(frame.Memo->toPlainText().toStdString(), tabela[i].tresc);
        }
    }
}

// A document that starts with its declaration opens with the root element
// expanded; the declaration lists its version and encoding.
TEST(XmlViewer, TheDeclarationComesFirstAndTheRootOpens)
{
    TrmkXML frame;
    frame.SetXML("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a><b>t</b></a>");
    ASSERT_EQ(frame.MainView->topLevelItemCount(), 2);
    QTreeWidgetItem* deklaracja = frame.MainView->topLevelItem(0);
    EXPECT_EQ(deklaracja->text(0), "xml");
    EXPECT_FALSE(deklaracja->isExpanded());
    EXPECT_TRUE(frame.MainView->topLevelItem(1)->isExpanded());
    frame.MainView->setCurrentItem(deklaracja);
    // The declaration's parts appear as attribute rows, in the order written: version, then
    // encoding.
    ASSERT_EQ(frame.grdArgumenty->rowCount(), 2);
    EXPECT_EQ(frame.grdArgumenty->item(0, 0)->text() + "=" + frame.grdArgumenty->item(0, 1)->text(), "version=1.0");
    EXPECT_EQ(frame.grdArgumenty->item(1, 0)->text() + "=" + frame.grdArgumenty->item(1, 1)->text(), "encoding=UTF-8");
    EXPECT_TRUE(frame.Memo->isHidden());
}

// The signature flag says only that such an element is there, and each
// text sets it anew.
TEST(XmlViewer, TheSignatureFlagFollowsEachText)
{
    // The element name decides: "authsignature" counts even without a prefix and two levels down,
    // while "Podpis" does not. Rows with true and false alternate in one frame, so a flag left
    // over from the previous text would fail the next row.
    const std::pair<const char*, bool> tabela[] = {
        {"<a><ds:Signature xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"/></a>", true},
        {"<a/>", false},
        {"<a><b><authsignature/></b></a>", true},
        {"<a><Podpis/></a>", false},
    };
    TrmkXML frame;
    for (const auto& [tekst, podpis] : tabela) {
        SCOPED_TRACE(tekst);
        frame.SetXML(tekst);
        EXPECT_EQ(frame.PodpisElektroniczny(), podpis);
    }
}

TEST(XmlViewer, AnEmptyTextClearsTheFrame)
{
    TrmkXML frame;
    frame.SetXML(kDoc);
    // Selects a leaf with three attributes and text first, so that the empty grid and hidden memo
    // later on prove a change. The pointer is no longer usable once the tree is cleared by the
    // empty text.
    QTreeWidgetItem* pacjent = frame.MainView->topLevelItem(1)->child(0);
    frame.MainView->setCurrentItem(pacjent);
    ASSERT_EQ(frame.grdArgumenty->rowCount(), 3);
    ASSERT_FALSE(frame.Memo->isHidden());
    frame.SetXML("");
    EXPECT_EQ(frame.MainView->topLevelItemCount(), 0);
    EXPECT_EQ(frame.grdArgumenty->rowCount(), 0);
    EXPECT_TRUE(frame.Memo->isHidden());
    EXPECT_FALSE(frame.IsData());
    EXPECT_FALSE(frame.IsNode());
    EXPECT_EQ(frame.XMLNode(), nullptr);
    EXPECT_EQ(frame.XML(), "");
    EXPECT_FALSE(frame.PodpisElektroniczny());
}

// A text that is not XML: the parser's message, the source text replaced,
// the previous tree still shown.
TEST(XmlViewer, AParseErrorKeepsTheTreeAndReplacesTheSourceText)
{
    TrmkXML frame;
    frame.SetXML("<poprzedni/>");
    // Stays empty if nothing is thrown, and the prefix check below then fails.
    std::string komunikat;
    try {
        frame.SetXML("to nie jest XML");
    } catch (const Error& e) {
        komunikat = e.what();
    }
    // Only the beginning is compared, as the rest of the message comes from the parser. A result
    // of 0 from rfind with position 0 means that the text starts with the prefix.
    EXPECT_EQ(komunikat.rfind("Błąd odczytu dokumentu XML : ", 0), 0u) << komunikat;
    EXPECT_EQ(frame.XML(), "to nie jest XML");
    ASSERT_EQ(frame.MainView->topLevelItemCount(), 1);
    EXPECT_EQ(frame.MainView->topLevelItem(0)->text(0), "poprzedni");
}

// "Tekst": nothing to show is refused; without the program's browser window
// the stand-in says so.
TEST(XmlViewer, TheTextViewNeedsADocumentAndTheBrowserWindow)
{
    // Installs an empty function and keeps the previous one, which is put back at the end because
    // the setting is global.
    const PokazTekstXMLFn poprzedni = UstawPokazTekstXML({});
    TrmkXML frame;
    auto komunikat = [&] {
        try {
            frame.btnTekstClick();
        } catch (const Error& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    EXPECT_EQ(komunikat(), "Brak danych");
    frame.SetXML("<a>zażółć</a>");
    EXPECT_EQ(komunikat(), "Funkcja jeszcze niedostępna : PokazTekstXML");
    std::string pokazany;
    // The function holds a reference to a local string, so it must not stay installed after this
    // test.
    UstawPokazTekstXML([&](const std::string& t) { pokazany = t; });
    EXPECT_EQ(komunikat(), "");
    // The view gets a written-out document, not the source: the declaration and the final line
    // break were not in the text that was set.
    EXPECT_EQ(pokazany, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>zażółć</a>\n");
    UstawPokazTekstXML(poprzedni);
}

} // namespace
