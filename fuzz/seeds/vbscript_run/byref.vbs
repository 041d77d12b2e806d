Sub Inc(v)
    v = v + 1
End Sub
Class Box
    Public Count
    Private m_v
    Public Property Get Value : Value = m_v : End Property
    Public Property Let Value(v) : m_v = v : End Property
End Class
ReDim x(3)
Dim m(2, 3)
Set o = New Box
Inc x(1) : Inc m(1, 2) : Inc (x(2)) : Call Inc(x(3))
Inc o.Count : Inc o.Value
Set f = GetRef("Inc")
f x(1)
Call f(x(0))
Sub Hit
    hits = hits + 1
End Sub
Set h = GetRef("Hit")
h
h()
Call h()
Function Limits
    On Error Resume Next
    s = Space(1000) & String(1000, "a")
    s = Replace(s, "a", "bb")
    s = Escape(s) & StrReverse(s)
    ReDim big(100000)
    Limits = InStr(s, "ab") & Split(s, "b")(0) & Join(Array(s, s), ",")
End Function
