#pragma once
// The printouts' environment over the database session: stored report
// definitions in Wydruki_FR, the logo of Systemu_dane and the pictures of
// Rysunki. Owner firm, program and user come from the program object.

#include "QelReportForm.h"
#include "QelSqlConditionStore.h"

#include <functional>
#include <memory>

namespace qel {

class DatabaseReportEnvironment : public ReportEnvironment {
public:
    std::function<std::vector<std::pair<std::string, Variant>>()> OwnerFirmSource;
    std::function<std::string()> ProgramNameSource;
    std::function<std::string()> UserNameSource;
    std::function<std::int64_t()> UserKeySource;   // audit columns; 0 leaves them empty

    std::vector<StoredReportDefinition> LoadDefinitions(const std::string& type) override;
    void SaveDefinition(StoredReportDefinition& definition) override;
    std::vector<std::pair<std::string, Variant>> OwnerFirm() override;
    std::string Logo() override;
    std::vector<ReportPicture> Pictures() override;
    std::string ProgramName() override { return ProgramNameSource ? ProgramNameSource() : std::string(); }
    std::string UserName() override { return UserNameSource ? UserNameSource() : std::string(); }
    // The saved conditions of WARUNKI_FR, read and written over the session.
    SqlConditionStore* SqlConditions() override;

private:
    std::unique_ptr<SqlConditionStore> conditions_;
};

}  // namespace qel
