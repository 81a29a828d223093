// The look-ups of NFZ contract products and NFZ services an invoice line
// takes its data from, opened modally as the invoice form opens them, on a
// database made by the updater's scripts: the year of the caller, the search
// controls, the row taken and a cancel.
#include "sProduktyNFZ.h"
#include "sSwiadczeniaNFZ.h"

#include "QelControls.h"
#include "QelDateTime.h"
#include "QelUserInteraction.h"
#include "dSystem.h"
#include "support/QtTestApp.h"
#include "support/RegisterDatabaseTest.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace qel;

namespace {

int BiezacyRok()
{
    int r = 0, m = 0, d = 0;
    DecodeDate(Today(), r, m, d);
    return r;
}

std::vector<std::string> Column(QTableWidget* grid, const QString& caption)
{
    int column = -1;
    for (int c = 0; c < grid->columnCount(); ++c)
        if (grid->horizontalHeaderItem(c) && grid->horizontalHeaderItem(c)->text() == caption)
            column = c;
    std::vector<std::string> out;
    if (column < 0)
        return {"<no column " + caption.toStdString() + ">"};
    for (int r = 0; r < grid->rowCount(); ++r)
        out.push_back(grid->item(r, column) ? grid->item(r, column)->text().toStdString() : std::string());
    return out;
}

class WyszukiwanieNFZ : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        SetDmSystem(system_.get());
        previous_ = SetUserInteraction(answers_);
        ZarejestrujWyszukiwanieNFZ();
        const int rok = BiezacyRok();
        // The catalogue of this year and of the last.
        struct Produkt {
            int klucz, wyroznik, rok;
            const char* kod;
            const char* nazwa;
            const char* status;
        };
        for (const Produkt& p : std::vector<Produkt>{{501, 1, rok, "5.01.00.0000001", "Porada specjalistyczna", "A"},
                                                     {502, 2, rok, "5.01.00.0000001", "Porada specjalistyczna", "A"},
                                                     {503, 1, rok, "5.02.00.0000002", "Wizyta domowa", "N"},
                                                     {504, 1, rok - 1, "5.01.00.0000009", "Porada zeszłoroczna", ""}})
            Exec("INSERT INTO PRODUKTY_KONTRAKTU (KLUCZ, WYROZNIK, ROK, KOD_PROD, NAZWA_PROD, STATUS_AKT) VALUES "
                 "(?, ?, ?, ?, ?, ?)",
                 {Variant(p.klucz), Variant(p.wyroznik), Variant(p.rok), Variant(p.kod), Variant(p.nazwa),
                  *p.status ? Variant(p.status) : Variant()});
        // Services with points of this year, of the last, or none.
        struct Usluga {
            int klucz;
            const char* symbol;
            const char* nazwa;
            const char* aktywne;
            int rokPunktow;
        };
        for (const Usluga& u : std::vector<Usluga>{{11, "W11", "Porada kardiologa", "T", rok},
                                                   {12, "W12", "Porada kardiologa dziecięcego", "", rok},
                                                   {13, "W13", "Badanie wycofane", "N", rok},
                                                   {14, "W14", "Porada zeszłoroczna", "T", rok - 1}}) {
            Exec("INSERT INTO SWIADCZENIA (KLUCZ, SYMBOL, NAZWA, AKTYWNE) VALUES (?, ?, ?, ?)",
                 {Variant(u.klucz), Variant(u.symbol), Variant(u.nazwa), *u.aktywne ? Variant(u.aktywne) : Variant()});
            Exec("INSERT INTO PUNKTY_SWIADCZEN (KLUCZ, SWIADCZENIE, ROK, ID_PAKIETU, PUNKTY) VALUES (?, ?, ?, 1, 5)",
                 {Variant(u.klucz), Variant(u.klucz), Variant(u.rokPunktow)});
        }
    }
    void TearDown() override
    {
        UnregisterFormFactory("TskProduktyNFZ");
        UnregisterFormFactory("TskSwiadczeniaNFZ");
        SetUserInteraction(previous_);
        SetDmSystem(nullptr);
    }

    // Opens the look-up by name modally with the year, lets step act on it
    // and gives what the opening returned.
    bool Open(const std::string& name, FormRef<TqelForm>& form, int rok, const std::function<void(TqelSeekForm&)>& step)
    {
        qeltest::WhenModal([step](QWidget* w) {
            auto* seek = qobject_cast<TqelSeekForm*>(w);
            ASSERT_NE(seek, nullptr);
            step(*seek);
        });
        FormOptions o;
        o.modal = true;
        o.args = {Arg(rok)};
        return ExecuteFormByName(name, form, o, name);
    }
    static void Type(TQelEdit* edit, const char* text)
    {
        edit->setFocus();
        edit->setText(QString::fromUtf8(text));
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // The user leaves the edit (the offscreen platform moves no focus).
    static void Leave(TQelEdit* edit)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(edit, &out);
    }

    std::shared_ptr<ScriptedInteraction> answers_ = std::make_shared<ScriptedInteraction>();
    std::shared_ptr<UserInteraction> previous_;
};

} // namespace

TEST_F(WyszukiwanieNFZ, ProductLookUpFollowsTheCallersYearAndReturnsTheRow)
{
    const int rok = BiezacyRok();
    FormRef<TqelForm> form;
    // Argument 0 stands for the current year; active products by code.
    bool taken = Open("TskProduktyNFZ", form, 0, [&](TqelSeekForm& f) {
        auto& sk = static_cast<TskProduktyNFZ&>(f);
        EXPECT_EQ(sk.windowTitle(), QStringLiteral("Produkty NFZ"));
        EXPECT_EQ(sk.Warunki.lblSymbol->text(), QStringLiteral("w &Symbolu"));
        EXPECT_EQ(sk.Warunki.lblNazwa->text(), QStringLiteral("w &Nazwie"));
        EXPECT_EQ(sk.Warunki.lblAktywne->text(), QStringLiteral("Aktualne"));
        EXPECT_EQ(sk.Warunki.lblRok->text(), QStringLiteral("Dotyczy roku"));
        EXPECT_EQ(sk.Warunki.Aktywne->itemText(0), QStringLiteral("Aktywne"));
        EXPECT_EQ(sk.Warunki.Aktywne->itemText(1), QStringLiteral("Nieaktywne"));
        EXPECT_EQ(sk.Warunki.Rok->GetIValue(), rok);
        EXPECT_EQ(Column(sk.Grid(), "KLUCZ"), (std::vector<std::string>{"501", "502"}));
        // Inactive, then both: clearing the status sets no condition.
        sk.Warunki.Aktywne->setCurrentIndex(1);
        EXPECT_EQ(Column(sk.Grid(), "KLUCZ"), (std::vector<std::string>{"503"}));
        sk.Warunki.Aktywne->setCurrentIndex(-1);
        EXPECT_EQ(Column(sk.Grid(), "KLUCZ"), (std::vector<std::string>{"501", "502", "503"}));
        // A typed code; leaving the edit clears it.
        Type(sk.Warunki.Symbol, "5.02");
        EXPECT_EQ(Column(sk.Grid(), "KLUCZ"), (std::vector<std::string>{"503"}));
        // A name, upper or lower case; every year once the year is cleared
        // (Enter moves on and clears the name, so it is typed again).
        Leave(sk.Warunki.Symbol);
        Type(sk.Warunki.Nazwa, "porada");
        EXPECT_TRUE(sk.Warunki.Symbol->text().isEmpty());
        EXPECT_EQ(Column(sk.Grid(), "KLUCZ"), (std::vector<std::string>{"501", "502"}));
        Leave(sk.Warunki.Nazwa);
        sk.Warunki.Rok->setCurrentIndex(-1);
        EXPECT_EQ(Column(sk.Grid(), "KLUCZ"), (std::vector<std::string>{"501", "502", "504", "503"}));
        Type(sk.Warunki.Nazwa, "porada");
        EXPECT_EQ(Column(sk.Grid(), "KLUCZ"), (std::vector<std::string>{"501", "502", "504"}));
        EXPECT_TRUE(qeltest::SaveScreenshot(&sk, "skProduktyNFZ.png"));
        // The second distinguisher's row.
        sk.Grid()->setCurrentCell(1, 0);
        sk.actPobierz->trigger();
    });
    EXPECT_TRUE(taken);
    EXPECT_EQ(LastSeek().key, 502);
    ASSERT_NE(LastSeek().dataSet, nullptr);
    EXPECT_EQ(LastSeek().dataSet->FieldByName("wyroznik").AsInteger(), 2);
    EXPECT_EQ(LastSeek().dataSet->FieldByName("kod_prod").AsString(), "5.01.00.0000001");
    EXPECT_EQ(LastSeek().dataSet->FieldByName("nazwa_prod").AsString(), "Porada specjalistyczna");

    // A second opening for an invoice of last year shows that year; the
    // status chosen stays. "Anuluj" gives nothing.
    LastSeek() = {};
    taken = Open("TskProduktyNFZ", form, rok - 1, [&](TqelSeekForm& f) {
        auto& sk = static_cast<TskProduktyNFZ&>(f);
        EXPECT_EQ(sk.Warunki.Rok->GetIValue(), rok - 1);
        EXPECT_EQ(Column(sk.Grid(), "KLUCZ"), (std::vector<std::string>{"504"}));
        sk.actAnuluj->trigger();
    });
    EXPECT_FALSE(taken);
    EXPECT_EQ(LastSeek().key, 0);
    delete form.data();
}

TEST_F(WyszukiwanieNFZ, ServiceLookUpKeepsTheYearOfItsFirstOpening)
{
    const int rok = BiezacyRok();
    FormRef<TqelForm> form;
    bool taken = Open("TskSwiadczeniaNFZ", form, rok, [&](TqelSeekForm& f) {
        auto& sk = static_cast<TskSwiadczeniaNFZ&>(f);
        EXPECT_EQ(sk.windowTitle(), QStringLiteral("Świadczenia NFZ"));
        EXPECT_EQ(sk.lblPodpowiedz->text(), QStringLiteral("Wpisz potrzebne wartości do pola szukania i wciśnij "
                                                           "ENTER. Znak % zastępuje dowolny ciąg znaków."));
        std::vector<std::string> headers;
        for (int c = 0; c < sk.Grid()->columnCount(); ++c)
            headers.push_back(sk.Grid()->horizontalHeaderItem(c)->text().toStdString());
        EXPECT_EQ(headers, (std::vector<std::string>{" ", "Symbol", "Nazwa świadczenia"}));
        EXPECT_EQ(sk.Grid()->columnWidth(2), 600);
        // Active services with points of the year.
        EXPECT_EQ(Column(sk.Grid(), "Symbol"), (std::vector<std::string>{"W11", "W12"}));
        Type(sk.Warunki.Nazwa, "dzieci");
        EXPECT_EQ(Column(sk.Grid(), "Symbol"), (std::vector<std::string>{"W12"}));
        Leave(sk.Warunki.Nazwa);
        Type(sk.Warunki.Symbol, "W1");
        Leave(sk.Warunki.Symbol);
        EXPECT_EQ(Column(sk.Grid(), "Symbol"), (std::vector<std::string>{"W11", "W12"}));
        sk.Warunki.Aktywne->setCurrentIndex(1);
        EXPECT_EQ(Column(sk.Grid(), "Symbol"), (std::vector<std::string>{"W13"}));
        sk.Warunki.Aktywne->setCurrentIndex(0);
        // The user's year: last year's.
        sk.Warunki.Rok->setCurrentIndex(sk.Warunki.Rok->KeyIndex(std::to_string(rok - 1)));
        EXPECT_EQ(Column(sk.Grid(), "Symbol"), (std::vector<std::string>{"W14"}));
        EXPECT_TRUE(qeltest::SaveScreenshot(&sk, "skSwiadczeniaNFZ.png"));
        // The navigator moves the row "Pobierz" takes.
        sk.Warunki.Rok->setCurrentIndex(-1);
        EXPECT_EQ(Column(sk.Grid(), "Symbol"), (std::vector<std::string>{"W11", "W12", "W14"}));
        sk.btnOstatni->click();
        sk.btnPoprzedni->click();
        sk.findChild<QPushButton*>("btnPobierzSwiadczenie")->click();
    });
    EXPECT_TRUE(taken);
    EXPECT_EQ(LastSeek().key, 12);

    // The next opening for another year keeps what the user chose (all years).
    taken = Open("TskSwiadczeniaNFZ", form, rok, [&](TqelSeekForm& f) {
        auto& sk = static_cast<TskSwiadczeniaNFZ&>(f);
        EXPECT_EQ(sk.Warunki.Rok->GetValue(), "");
        EXPECT_EQ(Column(sk.Grid(), "Symbol"), (std::vector<std::string>{"W11", "W12", "W14"}));
        sk.findChild<QPushButton*>("btnAnulujSwiadczenie")->click();
    });
    EXPECT_FALSE(taken);
    delete form.data();
}

// Argument 0 below 1 takes the current year also in the service look-up,
// whose first opening sets the year.
TEST_F(WyszukiwanieNFZ, ServiceLookUpWithoutAYearTakesTheCurrentOne)
{
    FormRef<TqelForm> form;
    Open("TskSwiadczeniaNFZ", form, 0, [&](TqelSeekForm& f) {
        auto& sk = static_cast<TskSwiadczeniaNFZ&>(f);
        EXPECT_EQ(sk.Warunki.Rok->GetIValue(), BiezacyRok());
        EXPECT_EQ(Column(sk.Grid(), "Symbol"), (std::vector<std::string>{"W11", "W12"}));
        sk.actAnuluj->trigger();
    });
    delete form.data();
}
