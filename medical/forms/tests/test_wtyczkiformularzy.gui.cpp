// The clinic controller with a real form module attached to a widget: the
// events the module takes go to it instead of the built-in handler, an
// event list is matched by exact names, and detaching clears the patient
// module's event slots.
#include "WtyczkiFormularzy.h"
#include "oVovarevared.h"

#include "QelDateTime.h"
#include "QelFormExt.h"
#include "QelMemoDataSets.h"
#include "QelParamList.h"
#include "dPacjenci.h"
#include "dRuchPrzychodni.h"
#include "support/QtTestApp.h"
#include "support/RegisterDatabaseTest.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using namespace qel;
namespace fs = std::filesystem;

namespace {

// Runs the office controller against a form module loaded from a shared library and checks who
// answers the new visit event. SetUp prepares a folder with the module, two units with two visits
// each, and a memo dataset that the controller reaches under the name PlikDoWorda_D. NewVisitIn
// selects a unit, attaches the module to a widget, opens the later visit and fires the event. The
// outcome is read from the memo field CZ_TYDZ: module text, a computed week, or nothing. TearDown
// goes the opposite way, because the library may be unloaded only after the controller has let go
// of it.
class WtyczkiGabinetu : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        // The process id keeps test processes running at the same time out of each other's folder.
        folder_ = fs::temp_directory_path() / ("qel_gabinet_" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::replace);
        fs::copy_file(QEL_TEST_GABINET_MODULE, folder_ / "Gabinet.so", fs::copy_options::overwrite_existing);
        fs::permissions(folder_ / "Gabinet.so", fs::perms::owner_all, fs::perm_options::replace);
        // The call returns a list that must be empty here; without the module loaded the attaching
        // below would prove nothing.
        ASSERT_TRUE(LoadFormModules(TQelParamList("[PROGRAM]\nModuly=Gabinet\nKatalogModulow=" + folder_.string() + "\n"),
                                    "/")
                        .empty());
        Exec("INSERT INTO Zaklady (klucz, nazwa, zestaw, zestawpac) VALUES (10, 'Gabinet', 'GIN-GAB', 'GIN-PAC')");
        Exec("INSERT INTO Zaklady (klucz, nazwa, ident) VALUES (20, 'Poradnia', 'PORADNIA')");
        // An earlier visit whose examination names the last period: the
        // built-in handler would count weeks from it.
        Exec("INSERT INTO Historia (klucz, dane) VALUES (100, ?)", {Variant("[MEMDANE]\r\nCZ_OSTMIES=2024-01-01\r\n")});
        // The unit number doubles as the stay number: unit 10 gets visits 10 and 11, unit 20 gets
        // 20 and 21. The first carries examination 100, the second has none.
        for (int unit : {10, 20}) {
            Exec("INSERT INTO RuchPrzychodni (id_nfz, pobyt, wizyta, pacjent, zaklad, rok, numer, prz_data, badanie) "
                 "VALUES (?, ?, 1, 7, ?, 2024, 1, ?, 100)",
                 {Variant(unit), Variant(unit), Variant(unit), Variant::FromDateTime(EncodeDate(2024, 2, 1))});
            // The visit that gets opened, dated 2024-03-12. That is 71 days after the last period
            // of 2024-01-01, hence 10 full weeks.
            Exec("INSERT INTO RuchPrzychodni (id_nfz, pobyt, wizyta, pacjent, zaklad, rok, numer, prz_data) "
                 "VALUES (?, ?, 1, 7, ?, 2024, 2, ?)",
                 {Variant(unit + 1), Variant(unit + 1), Variant(unit), Variant::FromDateTime(EncodeDate(2024, 3, 12))});
        }
        KontekstWizyty k;
        k.Formats = &formats_;
        office_ = std::make_unique<TobjPrzychodni>(*system_, k);
        office_->Wtyczki = &ModulyFormularzy();
        master_.AddField("DANE", TFieldType::ftMemo);
        master_.CreateDataSet();
        master_.Append();
        master_.Post();
        memo_.QelMemoStructure = {"CZ_OSTMIES;D;0;MEMDANE;CZ_OSTMIES", "CZ_TYDZ;C;20;MEMDANE;CZ_TYDZ",
                                  "CZ_TRYM;C;5;MEMDANE;CZ_TRYM", "CZ_DZIEN;C;5;MEMDANE;CZ_DZIEN",
                                  "CZ_PTP;D;0;MEMDANE;CZ_PTP"};
        // The record fields are made from the structure set just above, so this comes after it and
        // before Open.
        memo_.QelCreateRecordFields();
        memo_.SetDataSource(&master_);
        memo_.SetDataField("DANE");
        memo_.Open();
        // The controller gets the wrapper by name, not the dataset itself; TearDown withdraws it
        // before the memo is closed.
        office_->SetQelObject("PlikDoWorda_D", &memoObject_);
    }
    void TearDown() override
    {
        // Detaching comes first, while the controller, the form and the module's code all exist.
        // UnloadFormModules has to wait until the controller is gone, as slots set by the module
        // would otherwise point into unloaded code.
        office_->OdlaczZewnetrzneOprogramowanie();
        office_->SetQelObject("PlikDoWorda_D", nullptr);
        office_.reset();
        memo_.Close();
        memo_.SetDataSource(nullptr);
        UnloadFormModules();
        fs::remove_all(folder_);
    }
    std::string Week() { return memo_.FieldByIdent("MEMDANE", "CZ_TYDZ")->AsString(); }
    // The unit must be set before attaching, since the module's events depend on it, and the visit
    // must be open before the event is fired. Visit unit + 1 is the later of the two.
    void NewVisitIn(std::int64_t unit)
    {
        office_->SetZaklad(unit);
        office_->PodlaczZewnetrzneOprogramowanie(&form_);
        office_->dmRuchPrzychodni().RuchPrzychodniOtworz(unit + 1);
        office_->OZ_NowaWizyta();
    }

    fs::path folder_;
    QWidget form_;
    TQelParamList formats_{"[Display]\r\nDateFormat=dd.mm.yyyy\r\n"};
    std::unique_ptr<TobjPrzychodni> office_;
    TQelClientDataSet master_;
    TQelMemoRecordDataSet memo_;
    // Declared after memo_, whose address it takes.
    ModulNazwany<TQelClientDataSet> memoObject_{&memo_};
};

TEST_F(WtyczkiGabinetu, ModuleTakesTheEventAndTheBuiltInHandlerStaysQuiet)
{
    NewVisitIn(10);
    EXPECT_EQ(office_->FunkcjeZewnetrzne(), (std::vector<std::string>{"NOWAWIZYTA", "POBRANIEWIZYTY"}));
    // An event slot tests true when a handler is assigned: attaching filled it, and detaching has
    // to empty it again.
    EXPECT_TRUE(office_->dmPacjenci().OZ_PoUtworzeniuPacjenta);
    EXPECT_EQ(Week(), "modul 10") << "the module wrote, the built-in handler would have written 10";
    office_->OdlaczZewnetrzneOprogramowanie();
    EXPECT_FALSE(office_->dmPacjenci().OZ_PoUtworzeniuPacjenta);
    EXPECT_FALSE(office_->dmPacjenci().OZ_PrzedZapisemPacjenta);
    EXPECT_TRUE(office_->IdentZewnetrzny().empty());
    // Detached: the built-in handler serves the gynaecology office again.
    memo_.FieldByIdent("MEMDANE", "CZ_TYDZ")->SetAsString("");
    // The unit is chosen again because detaching also cleared the external identity. Visit 11 is
    // still open from NewVisitIn, so the event can be fired directly.
    office_->SetZaklad(10);
    office_->PodlaczZewnetrzneOprogramowanie(nullptr);
    office_->Wtyczki = nullptr;
    office_->OZ_NowaWizyta();
    // Now the bare number from the built-in count, 71 / 7 = 10, without the module's prefix.
    EXPECT_EQ(Week(), "10");
}

TEST_F(WtyczkiGabinetu, EventListMatchesExactNames)
{
    NewVisitIn(20);
    EXPECT_EQ(office_->FunkcjeZewnetrzne(), std::vector<std::string>{"NOWAWIZYTAX"});
    // Empty means that neither side wrote. A match by prefix or substring would have handed the
    // event to the module here.
    EXPECT_EQ(Week(), "") << "a module listing NOWAWIZYTAX does not take NOWAWIZYTA";
}

} // namespace
