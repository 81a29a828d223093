// "Powiadomienia SMS i e-mail" from the registration desk: the desk's menu
// opens the notices window for the lists of its registration unit (kind
// "P"), and a list made there is stored as one of that unit.
#include "QelControls.h"
#include "QelForms.h"
#include "QelParamList.h"
#include "QelProgram.h"
#include "fSMSMail.h"
#include "support/DeskWindowTest.h"
#include "support/DriverOkien.h"
#include "support/QtTestApp.h"

#include <gtest/gtest.h>

using namespace qel;
using qeltest::DriverOkien;

namespace {

[[maybe_unused]] const bool kScreen = qeltest::UseOfficeScreen();
[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new qel::test::MainSchema);

class DeskSMSMail : public qel::test::DeskWindowTest {};

TEST_F(DeskSMSMail, TheDesksMenuOpensTheNoticesOfItsRegistrationUnit)
{
    ReceptionistWithAPatient();
    Exec("INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, WARTOSC) "
         "VALUES (501, 'O', 'U', 0, 'ADMINISTRACYJNE', 'SMSMAIL', 'YES')");
    Start("ANNA");
    TQelProgram::Current()->ProgramVariables().WriteAsString("Powiadomienia", "PowSMSDostawca", "CSV");
    DriverOkien d;
    ASSERT_TRUE(d.Menu({"Rejestracja przychodni", "Powiadomienia SMS i e-mail"}));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    TqelForm* okno = nullptr;
    for (TqelForm* f : OpenForms())
        if (qobject_cast<TfrmSMSMailMedycyna*>(f) && f->isVisible())
            okno = f;
    ASSERT_NE(okno, nullptr);
    EXPECT_EQ(qeltest::OffScreen(okno), QStringList{});
    DriverOkien o(okno);
    ASSERT_TRUE(o.Click("Nowa"));
    EXPECT_EQ(o.Text("Typ listy"), QStringLiteral("SMS"));
    ASSERT_TRUE(o.Type("Opis", "Szczepienia w rejestracji"));
    ASSERT_TRUE(o.Click("Zapisz"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    Transaction tr(db->Db(), TransactionOptions{TransactionMode::ReadOnly});
    EXPECT_EQ(QueryValue(tr, "SELECT RODZAJ || '|' || NUMER || '|' || TYP || '|' || TRIM(OPIS) FROM LISTA_WYSYLEK")
                  .AsString(),
              "P|12|S|Szczepienia w rejestracji");
    tr.Commit();
    // The unit of the registration's lists may be chosen for the booked
    // visits: its choose button is there.
    ASSERT_TRUE(o.Tick("Uwzględniaj kolejki pacjentów zapisanych do lekarza"));
    ASSERT_TRUE(o.Click("Kolejki oczekujących"));
    auto* zaklad = qobject_cast<TQelButtonedEdit*>(o.Find("Dozodor"));
    ASSERT_NE(zaklad, nullptr);
    EXPECT_TRUE(zaklad->LeftButtonVisible());
    EXPECT_EQ(zaklad->text(), QString());
    EXPECT_TRUE(o.Click("Zamknij"));
}

} // namespace
