#include "ordaxis/core/merge_indexes.h"

namespace ordaxis {

namespace {

using R = tagORDERREPORT;

// The finders ask only with the naming field given: a row without it is not listed.
template <auto Names>
bool named(const R& r)
{
    return (r.*Names).Given();
}

// A report row's head: branch and account; then the field that names the order.
template <auto Names>
constexpr RowKey reportKey()
{
    return FieldKey<&R::BranchNo, &R::Account, Names>(&named<Names>);
}

// A deal row's head: also market, symbol and leg number.
template <auto Names>
constexpr RowKey dealKey()
{
    return FieldKey<&R::BranchNo, &R::Account, &R::mExch, &R::sExch, &R::Symbol, &R::tmno, Names>(&named<Names>);
}

// The keys of the detail rows as the merge matches them.
constexpr RowKey kOrderDetail = FieldKey<&R::Account, &R::BranchNo, &R::Symbol, &R::KeyNo, &R::mExch, &R::sExch,
                                         &R::OrderSheet, &R::btime, &R::kdate, &R::ktime, &R::ocqty, &R::Cdi>();
constexpr RowKey kDealPrice = FieldKey<&R::BranchNo, &R::Account, &R::mExch, &R::sExch, &R::Symbol, &R::OrderSheet,
                                       &R::KeyNo, &R::tseno>();

} // namespace

OrderFinder::OrderFinder(RowKey bySheet, RowKey byOrderNo, RowKey byKeyNo) : rows_({bySheet, byOrderNo, byKeyNo}) {}

tagORDERREPORT* OrderFinder::find(const tagORDERREPORT& text)
{
    if (text.OrderSheet.Given())
        return rows_.first(text, kBySheet);
    if (text.OrderNo.Given())
        return rows_.first(text, kByOrderNo);
    if (text.KeyNo.Given())
        return rows_.first(text, kByKeyNo);
    rows_.forgetMiss();
    return nullptr;
}

void OrderFinder::add(tagORDERREPORT* row)
{
    rows_.add(row);
}

void OrderFinder::add(tagORDERREPORT* row, const tagORDERREPORT& copiedFrom)
{
    rows_.add(row, copiedFrom);
}

void OrderFinder::update(tagORDERREPORT* row)
{
    rows_.update(row);
}

void OrderFinder::clear()
{
    rows_.clear();
}

MergeIndexes::MergeIndexes()
    : reports(reportKey<&R::OrderSheet>(), reportKey<&R::OrderNo>(), reportKey<&R::KeyNo>()),
      reportsS(reportKey<&R::OrderSheet>(), reportKey<&R::OrderNo>(), reportKey<&R::KeyNo>()),
      deals(dealKey<&R::OrderSheet>(), dealKey<&R::OrderNo>(), dealKey<&R::KeyNo>()),
      dealsS(dealKey<&R::OrderSheet>(), dealKey<&R::OrderNo>(), dealKey<&R::KeyNo>()),
      orderDetails({kOrderDetail}), orderDetailsS({kOrderDetail}), dealPrices({kDealPrice}), dealPricesS({kDealPrice})
{
}

void MergeIndexes::clear()
{
    for (OrderFinder* f : {&reports, &reportsS, &deals, &dealsS})
        f->clear();
    for (FirstRowIndex* i : {&orderDetails, &orderDetailsS, &dealPrices, &dealPricesS})
        i->clear();
}

} // namespace ordaxis
