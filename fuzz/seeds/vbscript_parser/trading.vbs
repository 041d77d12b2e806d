Option Explicit
Dim hSym2330, last
Const Limit = 600.5 ' a price
Class Book
    Private m_qty
    Public Default Property Get Qty : Qty = m_qty : End Property
    Public Property Let Qty(ByVal v) : m_qty = v : End Property
    Private Sub Class_Initialize : m_qty = 0 : End Sub
End Class
function ALGO_Init
    hSym2330 = OVQuote.RegSymbol(1, 0, "2330")
    ReDim Preserve a(3, 2)
    If IsEmpty(last) Then last = #2024-01-31 13:05:00# Else last = Now
end function
function ALGO_OnQuote(hSym, Tag)
    Dim p, b
    If hSym <> hSym2330 Then Exit Function
    p = GetData(hSym, 6) : b = OVQuote.GetData(hSym, 4)
    Select Case Tag
    Case 1, 5
        If p > b And Not IsNull(p) Then _
            OVTrade.SendStockOrder "S", "", "", 1, 0, "2330", "0", "0", "B", CStr(p - &H1), 1, ""
    Case Else
    End Select
    For Each v In Array(1, "two", 3.5e-2) : b = b & v : Next
    Do While b < 10 : b = b + 1 : Loop
    With New Book : .Qty = 3 : End With
    On Error Resume Next
    Execute "x = 1" : p = Eval("2 ^ -1 Mod 3 \ 1")
end function
