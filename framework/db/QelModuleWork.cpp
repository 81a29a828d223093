#include "QelModuleWork.h"

#include "QelTransactionRunner.h"
#include "dSystem.h"

namespace qel {

void ModuleWork::Run(const std::function<void()>& work, const std::function<void()>& afterCommit) const
{
    if (runner_ && *runner_) {
        (*runner_)->Run(work);
        if (afterCommit)
            afterCommit();
        return;
    }
    system_.RunTransaction(work, afterCommit);
}

Variant ModuleWork::Value(const std::string& sql, const std::vector<Variant>& params)
{
    query_.QuickExecSQL(sql, {}, params);
    Variant v = query_.IsEmpty() || query_.FieldCount() == 0 ? Variant() : query_.Fields(0).Value();
    query_.Close();
    return v;
}

bool ModuleWork::Exists(const std::string& sql, const std::vector<Variant>& params)
{
    query_.QuickExecSQL(sql, {}, params);
    const bool found = !query_.IsEmpty();
    query_.Close();
    return found;
}

void ReleaseModule(TdmSystem& system, std::initializer_list<TQelClientDataSet*> dataSets,
                   std::initializer_list<TQelSqlProvider**> providers)
{
    for (TQelClientDataSet* ds : dataSets) {
        try {
            ds->Close();
        } catch (...) {
            // a module going away leaves no error behind
        }
        ds->SetProvider(nullptr);
    }
    for (TQelSqlProvider** p : providers)
        system.FreeProvider(*p);
}

} // namespace qel
