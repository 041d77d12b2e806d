#include "ordaxis/core/merge_indexes.h"

namespace ordaxis {

namespace {

std::string reportHead(const tagORDERREPORT& r)
{
    return JoinKey(r.BranchNo.view(), r.Account.view());
}

std::string dealHead(const tagORDERREPORT& r)
{
    return JoinKey(r.BranchNo.view(), r.Account.view(), std::to_string(r.mExch), std::to_string(r.sExch),
                   r.Symbol.view(), std::to_string(r.tmno));
}

} // namespace

OrderFinder::OrderFinder(Head head)
    : head_(head),
      bySheet_([head](const tagORDERREPORT& r) { return head(r) + JoinKey(r.OrderSheet.view()); }),
      byOrderNo_([head](const tagORDERREPORT& r) { return head(r) + JoinKey(r.OrderNo.view()); }),
      byKeyNo_([head](const tagORDERREPORT& r) { return head(r) + JoinKey(r.KeyNo.view()); })
{
}

tagORDERREPORT* OrderFinder::find(const tagORDERREPORT& text) const
{
    if (text.OrderSheet.view() != "--")
        return bySheet_.first(head_(text) + JoinKey(text.OrderSheet.view()));
    if (text.OrderNo.view() != "--")
        return byOrderNo_.first(head_(text) + JoinKey(text.OrderNo.view()));
    if (text.KeyNo.view() != "--")
        return byKeyNo_.first(head_(text) + JoinKey(text.KeyNo.view()));
    return nullptr;
}

void OrderFinder::add(tagORDERREPORT* row)
{
    for (FirstRowIndex* index : {&bySheet_, &byOrderNo_, &byKeyNo_})
        index->add(row);
}

void OrderFinder::update(tagORDERREPORT* row)
{
    for (FirstRowIndex* index : {&bySheet_, &byOrderNo_, &byKeyNo_})
        index->update(row);
}

void OrderFinder::clear()
{
    for (FirstRowIndex* index : {&bySheet_, &byOrderNo_, &byKeyNo_})
        index->clear();
}

std::string OrderDetailKey(const tagORDERREPORT& r)
{
    return JoinKey(r.Account.view(), r.BranchNo.view(), r.Symbol.view(), r.KeyNo.view(), std::to_string(r.mExch),
                   std::to_string(r.sExch), r.OrderSheet.view(), std::to_string(r.btime), std::to_string(r.kdate),
                   std::to_string(r.ktime), std::to_string(r.ocqty), std::string(1, r.Cdi));
}

std::string DealPriceKey(const tagORDERREPORT& r)
{
    return JoinKey(r.BranchNo.view(), r.Account.view(), std::to_string(r.mExch), std::to_string(r.sExch),
                   r.Symbol.view(), r.OrderSheet.view(), r.KeyNo.view(), r.tseno.view());
}

MergeIndexes::MergeIndexes()
    : reports(&reportHead), reportsS(&reportHead), deals(&dealHead), dealsS(&dealHead), orderDetails(&OrderDetailKey),
      orderDetailsS(&OrderDetailKey), dealPrices(&DealPriceKey), dealPricesS(&DealPriceKey)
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
