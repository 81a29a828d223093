// "Instalacje NFZ" on a fresh copy of the demo: the demo's installation
// found through the look-up, a new one refused without its owner, filled
// from the system variables (the mail password stored protected and shown
// masked), saved after the question about a second installation of the
// owner and branch, a delete refused while units use the installation and
// the new one deleted after its question.
#include "AdministratorTest.h"
#include "fInstalacjeNFZ.h"

namespace {

TEST_F(AdministratorTest, TheNfzInstallationsWindow)
{
    SysdbaPassword();
    SetVariable("Firma", "MailNFZHost", "smtp.przychodnia-demo.pl");
    SetVariable("Firma", "MailNFZHostHaslo", "poczta-nfz");
    const std::int64_t demo = Value("SELECT MIN(KLUCZ) FROM INSTALACJE_NFZ").AsInteger();
    ASSERT_GT(demo, 0) << "the demo's installation";
    SetVariable("Firma", "OddzialNFZ",
                Value("SELECT FIRMA FROM INSTALACJE_NFZ WHERE KLUCZ = ?", {Variant(demo)}).AsString());
    ASSERT_TRUE(LoginThroughTheWindow("SYSDBA"));
    const std::string wlasciciel = "Przychodnia Demonstracyjna Sp. z o.o., 31-130 Kraków Karmelicka 10";
    const std::string odbiorca = "Małopolski Oddział Wojewódzki NFZ, 31-075 Kraków Ciemna 6";
    FormRef<TqelForm> okno;
    FormOptions o;
    o.floating = true;
    o.masterForm = window.get();
    ASSERT_NO_THROW(ExecuteFormByName("TfrmInstalacjeNFZ", okno, o, "Instalacje NFZ")) << Messages();
    QPointer<TfrmInstalacjeNFZ> form = qobject_cast<TfrmInstalacjeNFZ*>(okno.data());
    ASSERT_NE(form, nullptr) << Messages();
    QApplication::processEvents();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Instalacje NFZ"));
    EXPECT_EQ(qeltest::OffScreen(form), QStringList());
    DriverOkien m(form);
    EXPECT_FALSE(m.Click("Usuń")) << "no installation yet";

    // The look-up: owner, branch, provider code, number and recipient.
    QStringList lista;
    qeltest::WhenModal([&](QWidget* w) {
        DriverOkien s(w);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Wybór instalacji NFZ"));
        auto* grid = w->findChild<QTableWidget*>();
        for (int r = 0; grid && r < grid->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < grid->columnCount(); ++c)
                cells << (grid->item(r, c) ? grid->item(r, c)->text() : QString());
            lista << cells.join('|');
        }
        EXPECT_TRUE(qeltest::SaveScreenshot(w, "administrator-wybor-instalacji-nfz.png"));
        EXPECT_TRUE(s.ClickCell("Nr instalacji", QStringLiteral("1060000123")));
        EXPECT_TRUE(s.Click("Pobierz"));
    });
    ASSERT_TRUE(m.Click("Szukaj")) << Messages();
    EXPECT_EQ(lista, QStringList{QString::fromStdString(wlasciciel + "|Małopolska|060/000123|1060000123|" + odbiorca)});
    EXPECT_EQ(m.Text("Właściciel"), QString::fromStdString(wlasciciel));
    EXPECT_EQ(m.Text("Odbiorca faktury"), QString::fromStdString(odbiorca));
    EXPECT_EQ(m.Text("Długi numer instalacji"), QStringLiteral("1060000123"));
    EXPECT_EQ(m.Text("Adres firmy"), QStringLiteral("nfz@przychodnia-demo.pl"));
    {
        QString why;
        EXPECT_NE(m.Find("Podłącz do dotychczasowych danych", &why), nullptr) << why.toStdString();
    }
    EXPECT_TRUE(qeltest::SaveScreenshot(form, "administrator-instalacje-nfz.png"));

    // Used by the demo's units: the delete is refused, the row stays.
    ASSERT_TRUE(m.Click("Usuń")) << Messages();
    EXPECT_EQ(interaction->questions, std::vector<std::string>{"Czy usunąć opis instalacji NFZ ?"});
    EXPECT_EQ(interaction->errors,
              std::vector<std::string>{"Instalacja występuje w opisie jednostki organizacyjnej"});
    EXPECT_EQ(Value("SELECT COUNT(*) FROM INSTALACJE_NFZ").AsInteger(), 1);
    interaction->questions.clear();
    interaction->errors.clear();

    // A new one: refused without its owner and kept in edit as typed.
    // The form's own button (the look-up fields' clear buttons bear the same caption).
    ASSERT_TRUE(m.Click("Wyczyść", "QPushButton"));
    ASSERT_TRUE(m.Click("Nowa")) << Messages();
    ASSERT_TRUE(m.Type("Krótki numer instalacji", "77"));
    ASSERT_TRUE(m.Click("Zapisz"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Brak danych o właścicielu instalacji"});
    EXPECT_EQ(m.Text("Krótki numer instalacji"), QStringLiteral("77"));
    interaction->errors.clear();

    // Filled from the system variables: the password protected at once.
    ASSERT_TRUE(m.Click("Pobierz z danych systemowych")) << Messages();
    EXPECT_EQ(m.Text("Właściciel"), QString::fromStdString(wlasciciel));
    EXPECT_EQ(m.Text("Odbiorca faktury"), QString::fromStdString(odbiorca));
    EXPECT_EQ(m.Text("Host (SMPT serwer)"), QStringLiteral("smtp.przychodnia-demo.pl"));
    EXPECT_EQ(m.Text("Krótki numer instalacji"), QString()) << "the demo gives no short number";
    auto* haslo = form->findChild<QLineEdit*>("edHaslo");
    ASSERT_NE(haslo, nullptr);
    EXPECT_EQ(haslo->text(), QString());
    EXPECT_EQ(haslo->placeholderText(), QStringLiteral("***"));
    ASSERT_TRUE(m.Type("Krótki numer instalacji", "78"));
    ASSERT_TRUE(m.Click("Zapisz")) << Messages();
    EXPECT_EQ(interaction->questions,
              std::vector<std::string>{"Występuje już instalacja dla wskazanego właściciela i oddziału\n\r"
                                       "Czy zapamietać nową instalację ?\n\rCzy kontynuować pracę ?"});
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    const std::string nowa = "SELECT ODDZIAL || '|' || NUMER || '|' || DLUGI_NUMER || '|' || ADR_HOST FROM "
                             "INSTALACJE_NFZ WHERE KLUCZ <> ?";
    EXPECT_EQ(Value(nowa, {Variant(demo)}).AsString(), "06|78|1060000123|smtp.przychodnia-demo.pl");
    const std::string stored =
        Value("SELECT ADR_HASLO FROM INSTALACJE_NFZ WHERE KLUCZ <> ?", {Variant(demo)}).AsString();
    EXPECT_TRUE(IsProtectedSecret(stored)) << stored;
    EXPECT_EQ(RevealSecret(stored, "INSTALACJE_NFZ.ADR_HASLO", LoadSecretKey(TQelProgram::Current()->IniFile())),
              "poczta-nfz");
    interaction->questions.clear();

    // Not used by anything: deleted after its question.
    ASSERT_TRUE(m.Click("Usuń")) << Messages();
    EXPECT_EQ(interaction->questions, std::vector<std::string>{"Czy usunąć opis instalacji NFZ ?"});
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    EXPECT_EQ(Value("SELECT COUNT(*) FROM INSTALACJE_NFZ").AsInteger(), 1);
    ReleaseForm(okno);
}

} // namespace
