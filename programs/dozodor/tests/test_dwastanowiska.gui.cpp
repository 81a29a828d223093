// Two workstations on one embedded demo database, each a program process of
// its own: the doctor's office holds an open visit; the second workstation
// (this test program started again as a second process) logs in, opens the
// same visit, is told who holds it and may not edit it; once the doctor
// leaves the visit the second one may.
#include "UpdaterDemo.h"
#include "support/DozodorWindowTest.h"
#include "support/DwaStanowiska.h"
#include "support/QtTestApp.h"

#include <gtest/gtest.h>

#include <string>

using namespace qel;

namespace {

[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new qel::test::UpdaterScriptsTemplate);

} // namespace

TEST(DwaStanowiska, TheSecondIsToldWhoHoldsTheVisitAndMayNotEditIt)
{
    test::UnregisterOfficeFormStandIns();
    const std::string folder = test::PrivateTempDir() + "/demo-dwa-stanowiska";
    const std::string password = GenerateDemoPassword();
    ASSERT_TRUE(test::MakeDemoDatabase(folder, password));

    test::Workstation doctor(folder, kDemoDoctorLogin, password);
    const auto held = test::HoldASavedVisit(doctor, 9701);
    ASSERT_TRUE(held);
    const std::string holder = doctor.Value("SELECT TRIM(NAZWISKO) || ' ' || TRIM(IMIE) FROM OSOBY WHERE NAZWA = 'LEKARZ'");
    ASSERT_FALSE(holder.empty());

    // The doctor holds the visit: the other workstation sees it locked.
    EXPECT_EQ(test::SecondWorkstationSees(folder, kDemoAdminLogin, password, *held),
              "zajeta|" + holder + "|Zablokowane przez : " + holder + "|tylko odczyt");

    // The doctor leaves the visit: the other workstation may edit it.
    doctor.obj()->UstawPacjentaPobytWizyte(9701, 0, 0);
    EXPECT_EQ(test::SecondWorkstationSees(folder, kDemoAdminLogin, password, *held), "wolna|||edycja");
}

// The second workstation: runs only when the first one starts it.
TEST(DrugieStanowisko, OpensTheVisitOfTheFirst)
{
    test::UnregisterOfficeFormStandIns();
    test::DrugieStanowiskoWidzi();
}
