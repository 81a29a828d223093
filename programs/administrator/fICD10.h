#pragma once
// "Rozpoznania ICD-10": the ICD-10 table in code order with its edit fields,
// a new row, save, cancel, delete, the search by code and the replacement of
// the whole table from the Polish ICD-10 file. The data module does the work.
#include "QelForms.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <string>

class QLabel;

namespace qel {

class TdmICD10;
class TtrSeekICD10;
class TQelAction;
class TQelDBGrid;

class TfrmICD10 : public TqelEditForm {
    Q_OBJECT
public:
    explicit TfrmICD10(QWidget* parent = nullptr);
    ~TfrmICD10() override;
    void Install() override;
    void CheckClose() override;

    // The dictionary file chosen by the user (empty: cancelled).
    static std::function<std::string()>& WybierzPlik();

protected:
    void ActionListQelTestForm() override;

private:
    void Importuj();
    void Szukaj();

    std::unique_ptr<TdmICD10> dm_;
    TQelDBGrid* grid_ = nullptr;
    QWidget* pola_ = nullptr;
    QLabel* status_ = nullptr;
    // The tree look-up while it is open.
    QPointer<TtrSeekICD10> drzewo_;
    bool import_ = false;
    int observer_ = 0;
};

void ZarejestrujICD10();

} // namespace qel
