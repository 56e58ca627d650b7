0,"demo.exe","p\",6
1,"Leggimi.txt","p\",6
2,"esempio.vdm","p\Esempi\",4
3,"demo-mini.exe","p\",1
4,"vlqdemo.dll","s\",6
5,"vlqdemo.ini","w\",2
6,"VLQDemo.ttf","f\",4
7,"vlqdemo.key","r\",0
8,"guida.txt","s\Guide VLQ\",3
