// The base of the visit context objects: until the NFZ report statuses
// exist it lets every change through, and it tells its listeners.
#include "oTestyNFZiPodpisu.h"

#include <gtest/gtest.h>

#include <vector>

using namespace qel;

TEST(TobjTestyNFZiPodpisu, BaseLetsEveryChangeThroughAndClearsTheTestFlag)
{
    TobjTestyNFZiPodpisu obj;
    EXPECT_TRUE(obj.PobytZakonczony());
    EXPECT_NO_THROW(obj.AkcjaBeforeEdit(1, 2, 3, true, true, 0, false, true, true, "", true));
    EXPECT_NO_THROW(obj.AkcjaBeforeDelete(1, 2, 3, true, true, 1, false, "SZL"));
    obj.TestyWToku = true;
    obj.AkcjaAfterPost(true, 0, false, true, "");
    EXPECT_FALSE(obj.TestyWToku);
}

TEST(TobjTestyNFZiPodpisu, ListenersAreToldWithTheirSenders)
{
    TobjTestyNFZiPodpisu obj;
    QelObject a, b;
    std::vector<QelObject*> told;
    obj.RejestrujPowiadamianie(&a, [&](QelObject* s) { told.push_back(s); });
    obj.RejestrujPowiadamianie(&b, [&](QelObject* s) { told.push_back(s); });
    obj.Powiadom();
    EXPECT_EQ(told, (std::vector<QelObject*>{&a, &b}));
}
