/*
 * Holds the editor's wording as one constant table, one row per message and one column per
 * language. A message has no key of its own: code picks it by its zero-based row number, so the
 * order of the rows is part of the contract with CSetQuickSym.
 */
#pragma once
// The texts of the quick-symbol editor: English, simplified and traditional Chinese.

#include "basic/langtext_rows.h"

namespace ordaxis {

// The Text constants in CSetQuickSym are positions here: kTextLimit = 3 is the "Limit up" row,
// kTextExpired = 22 the last. A row inserted higher up shifts every number after it. Rows 3 and 4
// carry one %s in each language for the name.
constexpr KtTextRow kQuickSymTexts[] = {
    {u"Code", u"代码", u"代碼"},
    {u"Name", u"名称", u"名稱"},
    {u"Quick", u"快捷", u"快捷"},
    {u"%s,Limit up", u"本列表已经达到上限,%s,无法加入", u"本列表已經達到上限,%s,無法加入"},
    {u"%s,Already exist", u"商品:%s,已经存在", u"商品:%s,已經存在"},
    {u"Edit a new name", u"更改快捷列表名称", u"更改快捷列表名稱"},
    {u"Save the portfolio name", u"保存快捷列表名称", u"保存快捷列表名稱"},
    {u"Edit", u"改名", u"改名"},
    {u"Save", u"保存", u"保存"},
    {u"Name can’t be blank", u"名称不能为空", u"名稱不能為空"},
    {u"Out of range and edit failed", u"名称修改失败，您输入的名称可能超过了20个字符！",
     u"名稱修改失敗，您輸入的名稱可能超過了20個字符！"},
    {u"Do you want to save the name?", u"是否保存对名称的修改？", u"是否保存對名稱的修改？"},
    {u"Add to radar list", u"加入到雷达商品列表", u"加入到雷達商品選單"},
    {u"Del from portfolio", u"从自选商品列表删除", u"從自選商品選單刪除"},
    {u"Move up", u"向上移动", u"向上移動"},
    {u"Move down", u"向下移动", u"向下移動"},
    {u"Delete them all?", u"您将要全部删除？", u"您將要全部刪除？"},
    {u"--------Futures--------", u"--------期货--------", u"--------期貨--------"},
    {u"--------Options--------", u"--------选择权--------", u"--------選擇權--------"},
    {u"--------Stocks--------", u"--------证券--------", u"--------證券--------"},
    {u"The price-grab strategy does not order emerging-market stocks!", u"抢价策略不提供兴柜商品下单！", u"搶價策略不提供興櫃商品下單！"},
    {u"This commodity can’t be traded", u"此商品不可交易", u"此商品不可交易"},
    {u"The commodity has expired and is delisted", u"商品已过期下架", u"商品已過期下架"},
};

} // namespace ordaxis
