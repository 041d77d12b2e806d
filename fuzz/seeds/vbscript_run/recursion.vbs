On Error Resume Next
s = "Execute s"
Execute s
e = "Eval(e)"
x = Eval(e)
Function r(n)
    r = r(n + 1) + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1
End Function
x = r(1)
a = Array()
For i = 1 To 200
    a = Array(a)
Next
Sub Deep
    Execute "Deep"
End Sub
