#pragma once
// The query a dictionary routine reads on: the caller's, or one of the
// session's general provider in the DOS 852 code page of the register
// tables, closed when the routine ends (also on an error).
#include "QelClientDataSet.h"
#include "QelErrors.h"
#include "dSystem.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qel {

class ZapytanieSlownika {
public:
    ZapytanieSlownika(TQelClientDataSet* q, const char* nazwa)
    {
        if (!q) {
            TdmSystem* system = dmSystem();
            if (!system)
                throw Error("Brak połączenia z bazą danych");
            wlasne_ = std::make_unique<TQelClientDataSet>();
            wlasne_->Name = nazwa;
            wlasne_->QelTranslateMode = TQelTranslateMode::qeltrDOS852;
            wlasne_->SetProvider(&system->GeneralProvider());
        }
        q_ = q ? q : wlasne_.get();
    }
    ~ZapytanieSlownika() { q_->Close(); }
    ZapytanieSlownika(const ZapytanieSlownika&) = delete;
    ZapytanieSlownika& operator=(const ZapytanieSlownika&) = delete;
    TQelClientDataSet& operator*() { return *q_; }
    // Each row of the statement handed on; the query is closed after.
    void Wiersze(const std::string& sql, const std::vector<Variant>& p,
                 const std::function<void(TQelClientDataSet&)>& wiersz)
    {
        q_->QuickExecSQL(sql, {}, p);
        for (q_->First(); !q_->Eof(); q_->Next())
            wiersz(*q_);
        q_->Close();
    }

private:
    std::unique_ptr<TQelClientDataSet> wlasne_;
    TQelClientDataSet* q_ = nullptr;
};

} // namespace qel
