Option Explicit
Dim last, prices(), count
Const Limit = 600.5
Class Book
    Private m_bids, m_asks
    Public Default Property Get Depth : Depth = m_bids + m_asks : End Property
    Public Property Let Bids(ByVal n) : m_bids = n : End Property
    Public Property Let Asks(ByVal n) : m_asks = n : End Property
    Private Sub Class_Initialize : m_bids = 0 : m_asks = 0 : End Sub
    Private Sub Class_Terminate : count = count - 1 : End Sub
End Class
Function ALGO_Init
    ReDim prices(9)
    count = 0
    If IsEmpty(last) Then last = #2024-01-31 13:05:00# Else last = Now
End Function
Function ALGO_OnQuote(hSym, Tag)
    Dim p, b, v
    p = 600 + hSym * 0.5 : b = p - 0.5
    Select Case Tag
    Case 1, 5
        If count > UBound(prices) Then ReDim Preserve prices(count * 2)
        prices(count) = p : count = count + 1
    Case Else
    End Select
    For Each v In Array(1, "two", 3.5e-2) : b = b & v : Next
    Do While Len(b) < 40 : b = b & "." : Loop
    With New Book : .Bids = 3 : .Asks = 2 : b = b & .Depth : End With
    On Error Resume Next
    Execute "x = 1" : p = Eval("2 ^ -1 Mod 3 \ 1")
    ALGO_OnQuote = Join(Split("a,b,c", ","), ";") & FormatNumber(p, 2) & InStr(1, "ABC", "b", vbTextCompare)
End Function
