#pragma once
// The window tests' stand-in for the logged-in program: the user's rights
// from a table ("TAB/RIGHT" → value) or one value for every right, the
// SYSDBA flag, no form memory, and the transaction runner the test gives;
// and the logged-in session's environment with the administrator right.
#include "QelForms.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace qel::test {

class TestFormEnvironment : public FormEnvironment {
public:
    explicit TestFormEnvironment(std::shared_ptr<TransactionRunner> runner, bool sysdba = false)
        : sysdba(sysdba), runner_(std::move(runner))
    {
    }
    std::optional<std::string> UserRightValue(const std::string& tab, const std::string& right, int) override
    {
        if (anyRight)
            return anyRight;
        auto i = rights.find(tab + "/" + right);
        if (i == rights.end())
            return {};
        return i->second;
    }
    bool IsSysdba() override { return sysdba; }
    std::string LoadFormMemory() override { return {}; }
    void StoreFormMemory(const std::string&) override {}
    std::shared_ptr<TransactionRunner> Runner() override { return runner_; }

    std::map<std::string, std::string> rights;
    std::optional<std::string> anyRight;
    bool sysdba;

private:
    std::shared_ptr<TransactionRunner> runner_;
};

// The logged-in session's environment (its rights, form memory and
// runner) with the administrator right.
class AdministratorSesji : public FormEnvironment {
public:
    explicit AdministratorSesji(FormEnvironment& sesja) : sesja_(sesja) {}
    std::optional<std::string> UserRightValue(const std::string& tab, const std::string& right,
                                              int objectKey) override
    {
        return sesja_.UserRightValue(tab, right, objectKey);
    }
    bool IsSysdba() override { return true; }
    std::string LoadFormMemory() override { return sesja_.LoadFormMemory(); }
    void StoreFormMemory(const std::string& text) override { sesja_.StoreFormMemory(text); }
    std::shared_ptr<TransactionRunner> Runner() override { return sesja_.Runner(); }

private:
    FormEnvironment& sesja_;
};

} // namespace qel::test
