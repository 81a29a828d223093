// "Wybór dokumentu" over the receipts and issues of one warehouse on a
// database made by the updater's scripts.
#include "sDokumentyDlaMagazynuTypu.h"

#include "OknaMagazynu.h"
#include "QelForms.h"

#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelText.h"
#include "dDokumentyMagazynowe.h"
#include "dSystem.h"
#include "oFinanse.h"
#include "oMagazynu.h"
#include "support/QtTestApp.h"
#include "support/RegisterDatabaseTest.h"
#include "support/TestFormEnvironment.h"
#include "support/WorkRunner.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace qel;

namespace {

const char* const kTypy = "PZ=Przyjęcie z zewnątrz\nRW=Rozchód wewnętrzny";
const char* const kMagazyny = "10=Gabinet zabiegowy\n20=Apteka";

// Warehouse 10 with three receipts and one issue, all of June 2024. The same window object serves
// repeated calls of Open, so tests can tell a kept list from one read again.
class DocumentLookUp : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        SetDmSystem(system_.get());
        // The previous environment is kept and put back in TearDown, so that later tests do not
        // run against this fixture's database.
        previousEnvironment_ = SetFormEnvironment(std::make_shared<qel::test::TestFormEnvironment>(
            std::make_shared<qel::test::WorkRunner>(db_->Db(), work_), true));
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (10, 'Gabinet zabiegowy', 'P')");
        Exec("INSERT INTO FIRMY (KLUCZ, NAZWA) VALUES (7, 'Hurtownia Leków')");
        Exec("INSERT INTO FIRMY (KLUCZ, NAZWA) VALUES (8, 'Medyk')");
        // Firm 7 has receipts 1 and 12, firm 8 has receipt 2, and the issue has no firm. Numbers 1
        // and 12 share a prefix, which the number search relies on.
        Dokument(101, "PZ", "+", "1", 7);
        Dokument(102, "PZ", "+", "12", 7);
        Dokument(103, "PZ", "+", "2", 8);
        Dokument(104, "RW", "-", "1", 0);
        finanse_ = std::make_unique<TobjFinanse>(*system_, nullptr, 10);
        magazyn_ = std::make_unique<TobjMagazynu>(*system_, finanse_.get());
    }
    void TearDown() override
    {
        // Windows go first, since they show the facade's dataset; then the facade, which was given
        // the finance context, and then that context.
        look_.reset();
        ReleaseForm(byName_);
        magazyn_.reset();
        finanse_.reset();
        SetFormEnvironment(previousEnvironment_);
        SetDmSystem(nullptr);
        RegisterDatabaseTest::TearDown();
    }
    // Numbers are padded on the left to 15 characters, so sorting them as text gives numeric
    // order: 2 comes before 12. Firm 0 is stored as NULL.
    void Dokument(int klucz, const char* typ, const char* kierunek, const char* numer, int firma)
    {
        Exec("INSERT INTO OBROTYMAGAZYNU (KLUCZ, ZAKLAD, ROK, MIESIAC, PRZYCH_ROZCH, TYP_DOKUM, TYP, NR_DOKUM, "
             "DATA_WYST, PRZYCHOD, ROZCHOD, FIRMA) VALUES (?, 10, 2024, 6, ?, ?, 'L', LPAD(CAST(? AS VARCHAR(15)), 15, ' '), "
             "'2024-06-11', 10, 0, ?)",
             {Variant(klucz), Variant(kierunek), Variant(typ), Variant(numer), firma ? Variant(firma) : Variant()});
    }
    // The window is made on the first call and installed again on later ones, as a caller
    // reopening it would do. The year and month match the rows written by Dokument.
    TskDokumentyDlaMagazynuTypu& Open(const char* typ, int firma)
    {
        if (!look_)
            look_ = std::make_unique<TskDokumentyDlaMagazynuTypu>();
        look_->SetArguments({std::string(kTypy), std::string(kMagazyny), std::string("2024"), std::string("6"),
                             std::string(typ), firma});
        look_->SetParamObject(magazyn_.get());
        look_->Install();
        return *look_;
    }
    // The marker "(closed)" keeps a list that was not opened apart from one that is open and
    // empty. The walk leaves the dataset at its end, so the current row is lost.
    std::vector<std::string> Keys()
    {
        std::vector<std::string> out;
        TQelClientDataSet& ds = magazyn_->dmDokumentyMagazynowe().WykazDokumentowMagazynu;
        if (!ds.Active())
            return {"(closed)"};
        for (ds.First(); !ds.Eof(); ds.Next())
            out.push_back(ds.FieldByName("KLUCZ").AsString());
        return out;
    }
    // Keyed by field and title together, so a renamed column fails the comparison; the order of
    // the columns is not checked, because a map sorts its keys.
    std::map<std::string, bool> ColumnsShown()
    {
        std::map<std::string, bool> out;
        for (const TQelGridColumn& c : look_->DataGrid()->Model().Columns())
            out[c.FieldName + "=" + c.Title] = c.Visible;
        return out;
    }

    std::unique_ptr<TobjFinanse> finanse_;
    std::unique_ptr<TobjMagazynu> magazyn_;
    std::unique_ptr<TskDokumentyDlaMagazynuTypu> look_;
    FormRef<TqelForm> byName_;
    std::shared_ptr<FormEnvironment> previousEnvironment_;
};

TEST_F(DocumentLookUp, ListsTheDocumentsOfTheTypeAndFirm)
{
    TskDokumentyDlaMagazynuTypu& f = Open("PZ", 7);
    EXPECT_EQ(f.windowTitle().toStdString(), "Wybór dokumentu");
    EXPECT_EQ(Keys(), (std::vector<std::string>{"101", "102"}));
    EXPECT_EQ(f.Magazyny->GetValue(), "10");
    EXPECT_EQ(f.Rejestr->GetValue(), "PZ");
    f.resize(900, 400);
    f.show();
    EXPECT_TRUE(qeltest::SaveScreenshot(&f, "skDokumentyDlaMagazynuTypu.png"));
    // The second opening changes type and firm at once; firm 0 finds the issue stored without a
    // firm.
    Open("RW", 0);
    EXPECT_EQ(Keys(), (std::vector<std::string>{"104"}));
}

TEST_F(DocumentLookUp, AnotherFirmReadsTheListAgainAndTheSameFirmKeepsIt)
{
    Open("PZ", 7);
    EXPECT_EQ(Keys(), (std::vector<std::string>{"101", "102"}));
    // Written directly to the database, so the window can learn of it only by reading again. The
    // next opening for firm 7 still shows two rows; after a detour over firm 8 the new receipt
    // appears.
    Dokument(105, "PZ", "+", "3", 7);
    Open("PZ", 7);
    EXPECT_EQ(Keys(), (std::vector<std::string>{"101", "102"}));
    Open("PZ", 8);
    EXPECT_EQ(Keys(), (std::vector<std::string>{"103"}));
    Open("PZ", 7);
    // By number as stored (right-aligned): 1, 3, 12.
    EXPECT_EQ(Keys(), (std::vector<std::string>{"101", "105", "102"}));
}

TEST_F(DocumentLookUp, TheInvoiceColumnShowsOnlyForReceipts)
{
    const std::map<std::string, bool> receipts{{"OpisDokumentu=Numer dokumentu", true},
                                               {"DATA_WYST=Data", true},
                                               {"Kwota=Kwota", true},
                                               {"OpisDotyczy=Dotyczy", true},
                                               {"FAKTURA=Faktura", true}};
    Open("PZ", 7);
    EXPECT_EQ(ColumnsShown(), receipts);
    std::map<std::string, bool> issues = receipts;
    // The column stays in the grid and is merely hidden, so the map keeps its key with the value
    // false.
    issues["FAKTURA=Faktura"] = false;
    Open("RW", 0);
    EXPECT_EQ(ColumnsShown(), issues);
}

TEST_F(DocumentLookUp, TheNumberIsFoundAsAPrefixOrTurnsRed)
{
    TskDokumentyDlaMagazynuTypu& f = Open("PZ", 7);
    // Taken before the first search, as the colour that must come back after a hit.
    const QColor normal = f.Numer->palette().color(QPalette::Text);
    struct Case {
        const char* typed;
        bool found;
        const char* current;
    };
    // "1" fits both 1 and 12 and stops at the first, key 101. "3" fits neither, so the text turns
    // red and the row stays on 101. The last "12" shows that a hit after a miss restores the
    // colour.
    for (const Case& c : {Case{"12", true, "102"}, Case{"1", true, "101"}, Case{"3", false, "101"},
                          Case{"12", true, "102"}}) {
        SCOPED_TRACE(c.typed);
        f.Numer->setText(c.typed);
        f.SzukajNumeru();
        EXPECT_EQ(f.Numer->palette().color(QPalette::Text), c.found ? normal : QColor(Qt::red));
        EXPECT_EQ(magazyn_->dmDokumentyMagazynowe().WykazDokumentowMagazynu.FieldByName("KLUCZ").AsString(),
                  c.current);
    }
}

TEST_F(DocumentLookUp, EnterInTheNumberMovesToTheGridOnlyOverAList)
{
    TskDokumentyDlaMagazynuTypu& f = Open("PZ", 8);
    f.show();
    // Events are processed before the key is sent, so the edit really has the focus, and again
    // afterwards, so a move to the grid has taken effect when the focus is read.
    auto enter = [&f](Qt::KeyboardModifiers modifiers) {
        f.Numer->setFocus();
        QApplication::processEvents();
        QKeyEvent e(QEvent::KeyPress, Qt::Key_Return, modifiers);
        QApplication::sendEvent(f.Numer, &e);
        QApplication::processEvents();
        return QApplication::focusWidget();
    };
    EXPECT_EQ(enter(Qt::NoModifier), f.DataGrid());
    // With Ctrl held the focus stays in the edit even though the list has a row.
    EXPECT_EQ(enter(Qt::ControlModifier), f.Numer);
    Exec("DELETE FROM OBROTYMAGAZYNU WHERE FIRMA = 8");
    // The same firm would keep its list, so another firm is opened in between to make the deletion
    // visible.
    Open("PZ", 0);
    Open("PZ", 8);
    ASSERT_TRUE(magazyn_->dmDokumentyMagazynowe().WykazDokumentowMagazynu.IsEmpty());
    EXPECT_EQ(enter(Qt::NoModifier), f.Numer);
}

// As the invoices will open it: by name, with the six arguments, the chosen
// row's key handed to the caller.
TEST_F(DocumentLookUp, OpenedByNameItHandsTheChosenDocumentsKey)
{
    RejestrujOknaMagazynu();
    FormOptions o;
    o.args = {std::string(kTypy), std::string(kMagazyny), std::string("2024"), std::string("6"), std::string("PZ"),
              7};
    o.paramObject = magazyn_.get();
    o.floating = true;
    std::int64_t wybrany = 0;
    // Reads the key from the window's current row when the choice is handed over, not from the
    // text in the number edit.
    o.onSetResult = [&wybrany](TqelForm& f) {
        wybrany = static_cast<TskDokumentyDlaMagazynuTypu&>(f).DataSet()->FieldByName("klucz").AsInteger();
    };
    ExecuteFormByName("TskDokumentyDlaMagazynuTypu", byName_, o);
    auto* f = dynamic_cast<TskDokumentyDlaMagazynuTypu*>(byName_.data());
    ASSERT_NE(f, nullptr);
    f->Numer->setText("12");
    f->SzukajNumeru();
    // The search has put the dataset on receipt 12, so the key handed over is 102.
    f->Pobierz();
    EXPECT_EQ(wybrany, 102);
    // The single registration call above must also have made the other two windows available by
    // name.
    for (const char* name : {"TskIndeks", "TskStanyMagazynowe"})
        EXPECT_TRUE(FormFactoryRegistered(name)) << name;
}

} // namespace
