Dim a(), x, seen
Class T
    Public Action
    Private Sub Class_Terminate
        seen = seen & "|"
        Execute Action
    End Sub
End Class
Function T_(action)
    Set T_ = New T
    T_.Action = action
End Function
ReDim a(2)
Set a(0) = T_("ReDim a(5): a(0) = 7")
Erase a
Set a(1) = T_("Erase a")
ReDim Preserve a(1)
Set x = T_("x = 7")
x = 5
For Each o In a
    Erase a
Next
Sub Again
    Set y = T_("Set y = Nothing")
    Set y = Nothing
End Sub
