#pragma once
// The fixture of the register's database tests: a main test database, its
// system module and a query of the kind a data module keeps for its checks.
#include "dSystem.h"
#include "support/RegisterDatabaseTest.h"

namespace qel::test {

class BazaSrodkowTest : public RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        provider_ = system_->NewProvider();
        query_.SetProvider(provider_);
    }
    void TearDown() override
    {
        query_.SetProvider(nullptr);
        system_->FreeProvider(provider_);
        RegisterDatabaseTest::TearDown();
    }
    TQelSqlProvider* provider_ = nullptr;
    TQelClientDataSet query_;
};

} // namespace qel::test
