/*
 * Holds the message texts as a compile-time array of English and Chinese pairs, where a text's
 * number is simply its row. A reader picks the row by number and then the member by language; no
 * search, allocation or start-up code is involved. The array is constexpr at namespace scope and
 * so has internal linkage: several source files can include the header without clashing
 * definitions, but the array's address may differ between them. Code should therefore pass on row
 * numbers and not compare row addresses. The data is constant, so threads can read it without a
 * lock.
 */
#pragma once
// The order kernel's message table: certificate messages (0-8, 28-30, 146-157), order-state
// words (9-27, 158, 159), the certificate component's error descriptions (31-145; no English
// text) and message-box captions. English and simplified Chinese; the traditional row is made
// from the simplified one.

namespace ordaxis {

// One message in two languages, an aggregate without constructors, which lets the table be filled
// with plain braces. The members are set by position, English first and Chinese second; both have
// the same type, so swapped texts would compile without a complaint. A further language would be a
// further member at the end, and a row that does not give it would hold a null pointer there. Only
// pointers are kept: copying a row copies two addresses and no text, and the copy stays valid for
// the whole run because string literals live that long.
struct KernelText {
    // NUL-terminated UTF-16 text. It is not unique to its row, so a number cannot be found back
    // from it: "Processing" is row 15 and row 19, "Waiting" 16 and 26, "Success" 17 and 20, and
    // "Wrong argument" 49, 134 and 154. Code that has to tell such rows apart must keep the number
    // and not the shown word. Being a pointer, the member also compares by address with ==, not by
    // content. Lengths run from three letters, as in "Chg", to whole sentences, so a column sized
    // for the state words does not fit the error texts.
    const char16_t* english;
    // The Chinese text is finer than the English one in places: rows 15 and 19 are both
    // "Processing" there, but here row 19 has the extra prefix 预约, as rows 20 to 22 have. Neither
    // text is a word-for-word copy of the other; row 147 asks for a restart after the installation
    // only here. A change in one language therefore has to be checked against the other. The
    // characters also depend on the compiler reading this file in the encoding it is saved in: the
    // u prefix fixes the UTF-16 result, not how the source is read.
    const char16_t* simplified;
};

// A row's place is its number; the trailing comments only repeat it and the compiler does not
// check them. A row put in after 8 would turn "Cancel" from 9 into 10 and move all later ones, so
// new rows belong at the end, from 160 on, with the bound raised to match. More rows than the
// bound do not compile, while fewer leave null pointers in the last rows. Row 32 has two empty but
// non-null texts and still keeps its place. Nothing checks an index at run time: the reader has to
// keep it within 0 to 159.
constexpr KernelText kKernelTexts[160] = {
    {u"CA module installed incorrectly.", u"未正确载入签章模组"},   // 0
    {u"CA category not specified", u"未指定签章元件类别"},   // 1
    {u"CA not supported", u"指定尚不支持的签章元件"},   // 2
    {u"This order can not be executed due to last order CA check not yet completed", u"上一笔资料正在进行签章,在结果未回复之前无法再进行签章："},   // 3
    {u"Certificate Expiration Date does not exist or not found", u"凭证日期不存在或未找到"},   // 4
    {u"RA server setting not specified", u"未指定签章主体设定档"},   // 5
    {u"RA server location not specified", u"未指定凭证主体"},   // 6
    {u"Unspecified CA file", u"未指定凭证档案"},   // 7
    {u"Unknown error", u"未知错误"},   // 8
    {u"Cancel", u"取消"},   // 9
    {u"Partially Filled", u"部分成交"},   // 10
    {u"Fully Filled", u"全部成交"},   // 11
    {u"Order", u"委托"},   // 12
    {u"Chg", u"改单"},   // 13
    {u"Del", u"删单"},   // 14
    {u"Processing", u"待传"},   // 15
    {u"Waiting", u"待回"},   // 16
    {u"Success", u"成功"},   // 17
    {u"Error", u"错误"},   // 18
    {u"Processing", u"预约待传"},   // 19
    {u"Success", u"预约成功"},   // 20
    {u"Changed", u"预约已改"},   // 21
    {u"Canceled", u"预约已删"},   // 22
    {u"Time out", u"逾期未回"},   // 23
    {u"Unknown error", u"不明错误"},   // 24
    {u"Condition Order", u"条件下单"},   // 25
    {u"Waiting", u"传送待回"},   // 26
    {u"Failed", u"送单失败"},   // 27
    {u"Initial Error:  Signature component or function error", u"初始化元件错误：签章元件载入错误或呼叫函数错误"},   // 28
    {u"CA Unexpired", u"凭证未过期"},   // 29
    {u"CA expired!! Do you want to extend?", u"凭证已过期,是否延展?"},   // 30
    {u"Cannot create the folder", u"无法建立目录"},   // 31
    {u"", u""},   // 32
    {u"Cannot write the file", u"档案无法写入"},   // 33
    {u"Not yet verified", u"尚未认证"},   // 34
    {u"Verification failed", u"认证失败"},   // 35
    {u"Wrong verification (reply) identifier: verification failed", u"认证(回覆)识别元错误, 认证失败"},   // 36
    {u"Verified twice", u"重复认证"},   // 37
    {u"The smart card service has stopped", u"智慧卡服务, 已经停止"},   // 38
    {u"Smart card insertion timed out", u"智慧卡拔插, 作业逾时"},   // 39
    {u"Smart card insertion error", u"智慧卡拔插错误"},   // 40
    {u"Too many smart card errors: the card is locked", u"智慧卡错误次数过多, 已经锁住"},   // 41
    {u"The smart card service has stopped", u"智慧卡服务已经停止"},   // 42
    {u"Wrong smart card password", u"智慧卡密码错误"},   // 43
    {u"A disabled smart card reader (device) was found: please deal with it first", u"发现停用的智慧卡载具(装置), 请先排除此问题"},   // 44
    {u"General error", u"一般错误"},   // 45
    {u"Memory allocation error", u"配置记忆体发生错误"},   // 46
    {u"Not enough memory", u"配置记忆体不足"},   // 47
    {u"Function not supported", u"不支援的功能"},   // 48
    {u"Wrong argument", u"错误的参数"},   // 49
    {u"Handle error", u"Handle错误"},   // 50
    {u"The trial period is over", u"试用版期限已过"},   // 51
    {u"Base64 encoding error", u"Base64 编码错误"},   // 52
    {u"The certificate was not found in the certificate store", u"无法在凭证区中,找到指定凭证"},   // 53
    {u"The certificate has expired", u"凭证已过期"},   // 54
    {u"The certificate is not valid yet", u"凭证尚未合法,无法使用"},   // 55
    {u"The certificate may have expired or cannot be used", u"凭证可能过期或无法使用"},   // 56
    {u"Wrong certificate subject", u"凭证主旨错误"},   // 57
    {u"The certificate issuer was not found", u"无法找到凭证发行者"},   // 58
    {u"Invalid certificate signature", u"不合法的凭证签章"},   // 59
    {u"The certificate's use (encryption, signing) does not fit", u"凭证用途(加解密,签验章)不合适"},   // 60
    {u"The certificate is not registered: it was not found", u"凭证尚未注册, 无法找到指定凭证"},   // 61
    {u"The certificate was revoked", u"凭证已撤销"},   // 62
    {u"The certificate was revoked (key compromised)", u"凭证已撤销(金钥泄露)"},   // 63
    {u"The certificate was revoked (CA compromised)", u"凭证已撤销(CA compromised)"},   // 64
    {u"The certificate was revoked (affiliation changed)", u"凭证已撤销(联盟已变更)"},   // 65
    {u"The certificate was revoked (superseded)", u"凭证已撤销(已取代)"},   // 66
    {u"The certificate was revoked (ceased)", u"凭证已撤销(已停止)"},   // 67
    {u"The certificate is on hold", u"凭证保留或暂禁"},   // 68
    {u"The certificate was revoked by the CRL", u"凭证已被CRL撤销"},   // 69
    {u"The CRL has expired", u"CRL已过期"},   // 70
    {u"Invalid CRL", u"不合法的CRL"},   // 71
    {u"The CRL was not found", u"无法找到CRL"},   // 72
    {u"Wrong CRL signature", u"CRL签章值错误"},   // 73
    {u"Digest error", u"Digest错误"},   // 74
    {u"Invalid signature", u"不合法的签章"},   // 75
    {u"Content error", u"内容错误"},   // 76
    {u"Wrong certificate format", u"凭证格式错误"},   // 77
    {u"Wrong CRL format", u"CRL格式错误"},   // 78
    {u"Wrong PKCS7 format", u"错误的PKCS7格式"},   // 79
    {u"Wrong key format", u"Key的格式错误"},   // 80
    {u"Invalid PKCS10 format", u"不合法的PKCS10格式"},   // 81
    {u"Unsuitable format", u"不合适的格式"},   // 82
    {u"Wrong CSP name", u"CSP 名称错误"},   // 83
    {u"The object does not exist", u"物件不存在"},   // 84
    {u"The PKCS7 content holds no original text", u"PKCS7内容没有包含原文"},   // 85
    {u"The PKCS7 content holds no certificate", u"PKCS7内容没有包含凭证"},   // 86
    {u"The PKCS7 content holds no signature information", u"PKCS7内容没有包含签章资讯"},   // 87
    {u"The key does not exist", u"金钥不存在"},   // 88
    {u"Signing failed", u"签章失败"},   // 89
    {u"Signature check failed", u"验章失败"},   // 90
    {u"Encryption failed", u"加密失败"},   // 91
    {u"Decryption failed", u"解密失败"},   // 92
    {u"Key generation failed", u"产生金钥失败"},   // 93
    {u"Deleting the certificate failed", u"删除凭证失败"},   // 94
    {u"The user pressed \"Cancel\"", u"使用者按下\"取消\"按钮"},   // 95
    {u"Wrong password", u"密码错误"},   // 96
    {u"Cannot parse the XML document", u"无法剖析XML文件"},   // 97
    {u"The tag name was not found in the XML", u"无法在XML中,找到指定的标签名称"},   // 98
    {u"Error listing the CSPs", u"列举 CSP 发生错误"},   // 99
    {u"Opening the \"personal certificate store\" failed", u"开启\"个人凭证区\"失败"},   // 100
    {u"The certificate chain does not exist", u"凭证链不存在"},   // 101
    {u"Cannot get the CSP resource", u"无法取得CSP资源"},   // 102
    {u"The matching private key was not found", u"找不到关联的私密金钥"},   // 103
    {u"The matching private key is marked \"not exportable\"", u"关联的私密金钥已被标记成\"不能汇出\""},   // 104
    {u"Access to the personal certificate store was refused", u"个人凭证区存取被拒"},   // 105
    {u"Wrong PKCS12 file format", u"PKCS12档案格式错误"},   // 106
    {u"Wrong PKCS12 password", u"PKCS12 密码错误"},   // 107
    {u"The new password and its confirmation differ", u"新密码及确认密码不一致"},   // 108
    {u"Opening the \"trusted root certificate store\" failed", u"开启\"信任根凭证区\"失败"},   // 109
    {u"Opening the \"intermediate certificate store\" failed", u"开启\"信任中继凭证区\"失败"},   // 110
    {u"Opening the \"other people certificate store\" failed", u"开启\"其他人凭证区\"失败"},   // 111
    {u"The certificate chain is wrong and cannot be trusted", u"凭证链有误, 无法信任"},   // 112
    {u"Opening the \"memory certificate store\" failed", u"开启\"记忆体凭证区\"失败"},   // 113
    {u"Wrong key length", u"金钥长度错误"},   // 114
    {u"Key generation failed", u"金钥产生失败"},   // 115
    {u"Writing the certificate exchange file failed", u"凭证交换档产生失败"},   // 116
    {u"Writing the certificate request file failed", u"凭证请求档产生失败"},   // 117
    {u"Reading the certificate exchange file failed", u"凭证交换档读取失败"},   // 118
    {u"Writing the certificate exchange file failed", u"凭证交换档写入失败"},   // 119
    {u"Unicode error", u"Unicode错误"},   // 120
    {u"General error", u"一般错误"},   // 121
    {u"The algorithm given is wrong", u"所指定的演算法不正确"},   // 122
    {u"Error running the signature algorithm", u"执行签验章演算法时发生错误"},   // 123
    {u"Wrong signature value", u"签章值错误"},   // 124
    {u"Wrong digest value of the Reference", u"Reference的摘要值错误"},   // 125
    {u"Error running the canonicalisation algorithm", u"执行正规化演算法时发生错误"},   // 126
    {u"Error running the Transform algorithm", u"执行Transform演算法时发生错误"},   // 127
    {u"Error running the Resolver", u"执行Resolver时发生错误"},   // 128
    {u"The signature value was not found", u"找不到签章值"},   // 129
    {u"Error parsing the XML document", u"解析XML文件时发生错误"},   // 130
    {u"The document pointed to does not exist or is empty", u"所指向的文件不存在或为空值"},   // 131
    {u"The certificate does not match what <X509Data> records", u"凭证内容与<X509Data>的记载不符合"},   // 132
    {u"The XML document does not exist or has a wrong format", u"XML文件不存在或格式错误"},   // 133
    {u"Wrong argument", u"参数不正确"},   // 134
    {u"This C14N algorithm is not supported", u"不支援此C14N演算法"},   // 135
    {u"This signature algorithm is not supported", u"不支援此签章演算法"},   // 136
    {u"This digest algorithm is not supported", u"不支援此摘要演算法"},   // 137
    {u"The P12 file is not loaded yet", u"P12 档尚未载入"},   // 138
    {u"The P12 file is loaded already", u"P12 档早已载入"},   // 139
    {u"Wrong encryption algorithm", u"加解密演算法错误"},   // 140
    {u"Wrong encryption format", u"加解格式错误"},   // 141
    {u"Wrong encryption password length", u"加解密密码长度错误"},   // 142
    {u"Encryption error", u"加密错误"},   // 143
    {u"Decryption error", u"解密错误"},   // 144
    {u"Decryption error: no usable certificate found", u"解密错误, 找不到可用凭证"},   // 145
    {u"Prompt(S)", u"提示(S)"},   // 146
    {u"CA error, please install CA!", u"您未安装CA凭证，请安装完后再重启软件！"},   // 147
    {u"Prompt(AP)", u"提示(AP)"},   // 148
    {u"Wrong data format", u"资料格式不正确"},   // 149
    {u"Wrong data", u"资料不正确"},   // 150
    {u"Wrong data length", u"资料长度不正确"},   // 151
    {u"Algorithm not supported", u"未支援的演算法"},   // 152
    {u"Buffer too small", u"缓冲区不足"},   // 153
    {u"Wrong argument", u"不正确的参数"},   // 154
    {u"No signed content", u"没有签章内容"},   // 155
    {u"The user cancelled", u"使用者取消作业"},   // 156
    {u"Data type does not match", u"资料型态不符合"},   // 157
    {u"Order rejected", u"委托退单"},   // 158
    {u"Partly rejected", u"部分退单"},   // 159
};

} // namespace ordaxis
