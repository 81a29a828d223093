#pragma once
// "Dane z poprzedniej wizyty w gabinecie": the structured examination of
// the patient's earlier visit, read-only. Parameter object: the office
// session; argument 0: the key of the earlier examination record.
#include "EdytorMemo.h"
#include "QelForms.h"
#include "QelMemoDataSets.h"

#include <memory>

class QLabel;
class QTabWidget;

namespace qel {

class TMemoAkcjaQt;
class TStronyMemo;
class TdmKartaPacjenta;
class TobjPrzychodni;

class TfrmPoprzedniPobytMemo : public TqelForm {
    Q_OBJECT
public:
    explicit TfrmPoprzedniPobytMemo(QWidget* parent = nullptr);
    ~TfrmPoprzedniPobytMemo() override;
    void Install() override;

    QLabel* lbPacjent = nullptr;
    QLabel* lbPoprzWizyta = nullptr;
    QTabWidget* pcBadanie = nullptr;
    TdmKartaPacjenta& dmKarta() { return *FdmKarta; }
    TQelMemoEditObject& MemoEdit() { return memoEdit_; }
    TQelMemoRecordDataSet& BadanieMemo() { return memo_; }

private:
    TobjPrzychodni* FobjPrzychodni = nullptr;
    std::unique_ptr<TdmKartaPacjenta> FdmKarta;
    std::unique_ptr<TStronyMemo> strony_;
    TQelMemoEditObject memoEdit_;
    TQelMemoRecordDataSet memo_;
};

} // namespace qel
