#!/usr/bin/env python3
"""Writes the interview content of every task-based tax year (2021.json ... 2025.json).

The years share one interview for a German employee; what differs is the law of the year (home-office
flat rate, distance allowance, employee lump sum, notes on the wage statement). Edit this file, run it,
and commit the generated files together with it: the service reads only the JSON files.
"""
import json
import pathlib

HERE = pathlib.Path(__file__).resolve().parent
YEARS = [2021, 2022, 2023, 2024, 2025]
# Years before the task-based interview: one bot chat each (see legacy_content).
LEGACY_YEARS = [2019, 2020]


def T(de, en):
    return {"de": de, "en": en}


def say(de, en, level=None, help_id=None):
    s = {"text": T(de, en)}
    if level:
        s["level"] = level
    if help_id:
        s["helpId"] = help_id
    return s


def node(node_id, says, ask=None, fact=None, nxt=None, end=None, actions=None):
    n = {"id": node_id, "say": says}
    if ask is not None:
        n["ask"] = ask
        n["fact"] = fact
    if actions is not None:
        n["actions"] = actions
    if end is not None:
        n["end"] = end
    if nxt is not None:
        n["next"] = nxt
    return n


def when(cond, to):
    return {"if": cond, "to": to}


def eq(fact, value):
    return {"fact": fact, "eq": value}


def contains(fact, value):
    return {"fact": fact, "contains": value}


def gte(fact, value):
    return {"fact": fact, "gte": value}


def all_of(*conditions):
    return {"all": list(conditions)}


def any_of(*conditions):
    return {"any": list(conditions)}


def option(de, en, value, **extra):
    o = {"text": T(de, en), "value": value}
    o.update(extra)
    return o


YES_NO = {"type": "yesNo", "yes": option("Ja", "Yes", True), "no": option("Nein", "No", False)}


def yes_no():
    return dict(YES_NO)


def money(maximum, minimum=0):
    return {"type": "number", "decimals": 2, "unit": T("€", "€"), "minimum": minimum, "maximum": maximum}


def text(fmt=None, **extra):
    r = {"type": "text"}
    if fmt:
        r["format"] = fmt
    r.update(extra)
    return r


class Law:
    """The figures of one tax year that the texts and bounds depend on."""

    def __init__(self, year):
        self.year = year
        self.days_in_year = 366 if year % 4 == 0 else 365
        self.home_office_rate = 5 if year <= 2022 else 6
        self.home_office_max_days = 120 if year <= 2022 else 210
        self.home_office_cap = self.home_office_rate * self.home_office_max_days
        # § 9 (1) no. 4 EStG: 0,30 € for every kilometre until 2020; from the 21st kilometre 0,35 € in 2021
        # and 0,38 € from 2022 (act on climate protection in tax law of 21 December 2019, raised in 2022).
        self.far_rate = {2019: "0,30", 2020: "0,30", 2021: "0,35"}.get(year, "0,38")
        # § 9a no. 1a EStG: 1,000 € until 2021, 1,200 € in 2022, 1,230 € from 2023.
        self.employee_lump_sum = {2019: "1.000", 2020: "1.000", 2021: "1.000", 2022: "1.200"}.get(year, "1.230")
        # § 4 (5) no. 6b sentence 4 EStG (Annual Tax Act 2020): the home-office flat rate exists from 2020.
        self.home_office = year >= 2020
        # § 4 (5) no. 6c sentence 2 EStG (Annual Tax Act 2022): from 2023 a home-office day may also be a
        # commuting day when no other workplace is available.
        self.home_office_on_commuting_day = year >= 2023
        # § 66 (1) EStG: child benefit per month (first child); 2021 and 2022 also paid 219 € for the
        # second, 225 € for the third and 250 € from the fourth child, plus one-off bonuses (150 € in
        # May 2021, 100 € in July 2022).
        # 2019: 194 € until June, 204 € from July (Family Relief Act of 29 November 2018); 2020: 204 €.
        self.child_benefit = {2019: "194", 2020: "204", 2021: "219", 2022: "219", 2023: "250",
                              2024: "250"}.get(year, "255")
        # § 32 (6) EStG: child allowance and allowance for care, education and training for both parents
        # together (2021: 2 × 2,730 + 2 × 1,464; 2022: 2,810 per parent, Inflation Compensation Act;
        # 2023: 3,012; 2024: 3,306, act of 2 December 2024; 2025: 3,336, Tax Development Act).
        # 2019: 2 × 2,490 + 2 × 1,320; 2020: 2 × 2,586 + 2 × 1,320 (Family Relief Act).
        self.child_allowances = {2019: "7.620", 2020: "7.812", 2021: "8.388", 2022: "8.548", 2023: "8.952",
                                 2024: "9.540"}.get(year, "9.600")
        # § 10 (1) no. 5 EStG: two thirds of childcare costs, at most 4,000 € per child; from 2025 80 %
        # and 4,800 € (Annual Tax Act 2024).
        self.childcare_share = "80 %" if year >= 2025 else "zwei Drittel"
        self.childcare_share_en = "80 %" if year >= 2025 else "two thirds"
        self.childcare_cap = "4.800" if year >= 2025 else "4.000"
        # § 24b (2) EStG: 1,908 € in 2019, 4,008 € from 2020 to 2022 (Second Corona Tax Relief Act, then Annual
        # Tax Act 2020), 4,260 € from 2023 (Annual Tax Act 2022), 240 € for each further child.
        self.single_parent_relief = "1.908" if year == 2019 else "4.008" if year <= 2022 else "4.260"
        # § 33b EStG before the act of 9 December 2020: lump sums from a degree of 25, no care grades.
        self.old_disability_rules = year <= 2020


STATES = [
    ("BW", "Baden-Württemberg", "Baden-Württemberg"), ("BY", "Bayern", "Bavaria"), ("BE", "Berlin", "Berlin"),
    ("BB", "Brandenburg", "Brandenburg"), ("HB", "Bremen", "Bremen"), ("HH", "Hamburg", "Hamburg"),
    ("HE", "Hessen", "Hesse"), ("MV", "Mecklenburg-Vorpommern", "Mecklenburg-Western Pomerania"),
    ("NI", "Niedersachsen", "Lower Saxony"), ("NW", "Nordrhein-Westfalen", "North Rhine-Westphalia"),
    ("RP", "Rheinland-Pfalz", "Rhineland-Palatinate"), ("SL", "Saarland", "Saarland"), ("SN", "Sachsen", "Saxony"),
    ("ST", "Sachsen-Anhalt", "Saxony-Anhalt"), ("SH", "Schleswig-Holstein", "Schleswig-Holstein"),
    ("TH", "Thüringen", "Thuringia"),
]

TAX_OFFICES = [
    ("berlin-charlottenburg", "Charlottenburg", "Berlin"), ("berlin-friedrichshain-kreuzberg", "Friedrichshain-Kreuzberg", "Berlin"),
    ("berlin-mitte-tiergarten", "Mitte/Tiergarten", "Berlin"), ("berlin-neukoelln", "Neukölln", "Berlin"),
    ("berlin-pankow-weissensee", "Pankow/Weißensee", "Berlin"), ("hamburg-nord", "Hamburg-Nord", "Hamburg"),
    ("hamburg-altona", "Hamburg-Altona", "Hamburg"), ("hamburg-mitte", "Hamburg-Mitte", "Hamburg"),
    ("muenchen", "München", "Bayern"), ("nuernberg-nord", "Nürnberg-Nord", "Bayern"),
    ("nuernberg-sued", "Nürnberg-Süd", "Bayern"), ("augsburg-stadt", "Augsburg-Stadt", "Bayern"),
    ("koeln-mitte", "Köln-Mitte", "Nordrhein-Westfalen"), ("koeln-altstadt", "Köln-Altstadt", "Nordrhein-Westfalen"),
    ("duesseldorf-mitte", "Düsseldorf-Mitte", "Nordrhein-Westfalen"), ("dortmund-ost", "Dortmund-Ost", "Nordrhein-Westfalen"),
    ("essen-sued", "Essen-Süd", "Nordrhein-Westfalen"), ("bonn-innenstadt", "Bonn-Innenstadt", "Nordrhein-Westfalen"),
    ("frankfurt-main-ii", "Frankfurt am Main II", "Hessen"), ("wiesbaden-i", "Wiesbaden I", "Hessen"),
    ("stuttgart-i", "Stuttgart I", "Baden-Württemberg"), ("stuttgart-ii", "Stuttgart II", "Baden-Württemberg"),
    ("karlsruhe-stadt", "Karlsruhe-Stadt", "Baden-Württemberg"), ("leipzig-i", "Leipzig I", "Sachsen"),
    ("dresden-nord", "Dresden-Nord", "Sachsen"), ("hannover-nord", "Hannover-Nord", "Niedersachsen"),
    ("bremen", "Bremen", "Bremen"), ("kiel", "Kiel", "Schleswig-Holstein"), ("mainz", "Mainz", "Rheinland-Pfalz"),
    ("saarbruecken-am-stadtgraben", "Saarbrücken Am Stadtgraben", "Saarland"), ("potsdam", "Potsdam", "Brandenburg"),
    ("magdeburg", "Magdeburg", "Sachsen-Anhalt"), ("erfurt", "Erfurt", "Thüringen"), ("schwerin", "Schwerin", "Mecklenburg-Vorpommern"),
]

# Lines of the employer's annual wage statement that the payslip form asks for.
PAYSLIP_LINES = [
    ("line3", "3", "Bruttoarbeitslohn einschließlich Sachbezüge", "Gross wage including benefits in kind", "Bruttoarbeitslohn", "Gross wage"),
    ("line4", "4", "Einbehaltene Lohnsteuer von 3.", "Wage tax withheld on 3.", "Lohnsteuer", "Wage tax"),
    ("line5", "5", "Einbehaltener Solidaritätszuschlag von 3.", "Solidarity surcharge withheld on 3.", "Soli", "Solidarity surcharge"),
    ("line6", "6", "Einbehaltene Kirchensteuer des Arbeitnehmers von 3.", "Employee's church tax withheld on 3.", "Kirchensteuer", "Church tax"),
    ("line7", "7", "Einbehaltene Kirchensteuer des Ehegatten von 3. (nur bei konfessionsverschiedener Ehe)",
     "Spouse's church tax withheld on 3. (mixed-denomination marriage only)", "Kirchensteuer Ehegatte", "Spouse's church tax"),
    ("line15", "15", "Kurzarbeitergeld, Zuschuss zum Mutterschaftsgeld und andere Lohnersatzleistungen",
     "Short-time work allowance, top-up to maternity benefit and other wage replacements", "Kurzarbeitergeld u. a.",
     "Short-time work allowance etc."),
    ("line22a", "22a", "Arbeitgeberanteil zur gesetzlichen Rentenversicherung", "Employer's share of statutory pension insurance",
     "AG-Anteil Rente", "Employer pension share"),
    ("line23a", "23a", "Arbeitnehmeranteil zur gesetzlichen Rentenversicherung", "Employee's share of statutory pension insurance",
     "AN-Anteil Rente", "Employee pension share"),
    ("line24b", "24b", "Steuerfreie Arbeitgeberzuschüsse zur privaten Kranken- und Pflegeversicherung",
     "Tax-free employer subsidies to private health and care insurance", "AG-Zuschuss PKV", "Employer subsidy (private)"),
    ("line25", "25", "Arbeitnehmerbeiträge zur gesetzlichen Krankenversicherung", "Employee's statutory health insurance contributions",
     "Krankenversicherung", "Health insurance"),
    ("line26", "26", "Arbeitnehmerbeiträge zur sozialen Pflegeversicherung", "Employee's long-term care insurance contributions",
     "Pflegeversicherung", "Care insurance"),
    ("line27", "27", "Arbeitnehmerbeiträge zur Arbeitslosenversicherung", "Employee's unemployment insurance contributions",
     "Arbeitslosenversicherung", "Unemployment insurance"),
]


def payslip(law, employer_de, employer_en):
    return {
        "type": "form",
        "subtype": "payslip",
        "checkType": "form",
        "formHeader": T(f"Lohnsteuerbescheinigung {law.year}", f"Wage tax statement {law.year}"),
        "formSubTitle": T(employer_de, employer_en),
        "formTitle": T("Werte deiner Bescheinigung", "Values of your statement"),
        "lines": [
            {"id": i, "prefix": p, "title": T(de, en), "shortTitle": T(sde, sen)}
            for (i, p, de, en, sde, sen) in PAYSLIP_LINES
        ],
    }


def required(de, en):
    return T(de, en)


def intro_task(law):
    y = law.year
    nodes = [
        node("welcome", [say(f"Hallo! 👋 Ich begleite dich durch deine Steuererklärung {y}.",
                             f"Hi! 👋 I'll guide you through your {y} tax return."),
                         say("Zuerst klären wir ein paar Grundlagen. Das dauert nur eine Minute.",
                             "First let's sort out a few basics. It only takes a minute.")],
             nxt=[when(eq("account.anonymous", True), "email"), {"to": "marital"}]),
        node("email", [say("Damit deine Angaben nicht verloren gehen, lege ich dir ein Konto an. Wie lautet deine E-Mail-Adresse?",
                           "So that your answers are kept safe, I'll create an account for you. What is your email address?")],
             ask=text("email", checkType="email", placeholder=T("E-Mail-Adresse", "Email address")),
             fact="account.email", nxt="register"),
        node("register", [], actions=[{"type": "client-register", "payload": {}}], nxt="marital"),
        node("marital", [say(f"Wie war dein Familienstand am 31.12.{y}?", f"What was your marital status on 31 Dec {y}?")],
             ask={"type": "multipleChoice", "options": [
                 option("Ledig", "Single", "single"),
                 option("Verheiratet / eingetragene Lebenspartnerschaft", "Married / civil partnership", "married"),
                 option("Verheiratet, aber dauernd getrennt lebend", "Married but permanently separated", "separated"),
                 option("Geschieden", "Divorced", "divorced"),
                 option("Verwitwet", "Widowed", "widowed")]},
             fact="filing.maritalStatus",
             nxt=[when(eq("filing.maritalStatus", "married"), "joint"), {"to": "state"}]),
        node("joint", [say("Möchtet ihr gemeinsam veranlagt werden? Bei unterschiedlich hohen Einkommen lohnt sich das fast immer (Splittingtarif).",
                           "Would you like to be assessed jointly? With different incomes this almost always pays off (income splitting).",
                           help_id="jointAssessment")],
             ask=yes_no(), fact="filing.joint", nxt="state"),
        node("state", [say(f"In welchem Bundesland hast du am 31.12.{y} gewohnt?", f"In which federal state did you live on 31 Dec {y}?")],
             ask={"type": "multipleChoice", "options": [option(de, en, code) for code, de, en in STATES]},
             fact="residence.state", nxt="church"),
        node("church", [say(f"Warst du {y} Mitglied einer Kirche, die Kirchensteuer erhebt?",
                            f"Were you a member of a church that levies church tax in {y}?")],
             ask=yes_no(), fact="person.church",
             nxt=[when(eq("filing.joint", True), "partnerChurch"), {"to": "incomes"}]),
        node("partnerChurch", [say("Und dein Ehepartner bzw. deine Ehepartnerin?", "And your spouse?")],
             ask=yes_no(), fact="partner.church", nxt="incomes"),
        node("incomes", [say(f"Hattest du {y} neben deinem Arbeitslohn noch andere Einkünfte?",
                             f"Apart from your wages, did you have any other income in {y}?")],
             ask={"type": "multiSelect", "options": [
                 option("Selbständige oder gewerbliche Tätigkeit", "Self-employment or business", "business"),
                 option("Vermietung und Verpachtung", "Rental income", "rental"),
                 option("Rente oder Pension", "Pension", "pension"),
                 option("Kapitalerträge ohne Abgeltungsteuer", "Capital income not taxed at source", "capital"),
                 option("Nein, nur Arbeitslohn", "No, only wages", "none", emptyChoice=True)]},
             fact="case.otherIncome",
             nxt=[when(contains("case.otherIncome", "none"), "done"), {"to": "unsupported"}]),
        node("unsupported", [say("Diese Einkünfte kann ich in deiner Steuererklärung leider noch nicht abbilden. Bitte wende dich an eine Steuerberatung oder einen Lohnsteuerhilfeverein.",
                                 "Unfortunately I can't cover this income in your return yet. Please contact a tax adviser or an income-tax aid association.",
                                 level="warn")], end="unsupported"),
        node("done", [say("Super, die Grundlagen stehen! Als Nächstes geht es um deine persönlichen Daten.",
                          "Great, the basics are done! Next up: your personal details.")], end="final"),
    ]
    return {
        "id": "intro", "intro": True, "priority": "required",
        "title": T("Los geht's", "Let's start"),
        "description": T("Familienstand, Bundesland und Kirche", "Marital status, state and church"),
        "details": T("Aus diesen Angaben ergibt sich, wie du veranlagt wirst und ob Kirchensteuer anfällt.",
                     "These answers decide how you are assessed and whether church tax applies."),
        "mandatoryReason": required("Ohne diese Angaben kann das Finanzamt deine Steuer nicht berechnen.",
                                    "The tax office cannot compute your tax without these answers."),
        "start": "welcome", "nodes": nodes,
    }


def personal_task(law):
    y = law.year
    nodes = [
        node("start", [say("Jetzt brauche ich ein paar Angaben zu deiner Person.", "Now I need a few details about you.")],
             nxt="firstName"),
        node("firstName", [say("Wie lautet dein Vorname?", "What is your first name?")],
             ask=text(placeholder=T("Vorname", "First name")), fact="person.firstName", nxt="lastName"),
        node("lastName", [say("Und dein Nachname?", "And your last name?")],
             ask=text(placeholder=T("Nachname", "Last name")), fact="person.lastName", nxt="birthday"),
        node("birthday", [say("Wann bist du geboren?", "When were you born?")],
             ask={"type": "date", "format": "DD.MM.YYYY", "minimum": "01.01.1900", "maximum": f"31.12.{y - 14}"},
             fact="person.birthday", nxt="taxId"),
        node("taxId", [say("Wie lautet deine steuerliche Identifikationsnummer? Du findest sie oben links auf deiner Lohnsteuerbescheinigung.",
                           "What is your tax identification number? You'll find it at the top left of your wage tax statement.",
                           help_id="taxId")],
             ask=text("taxIdentificationNumber", minLength=11, checkType="idnr"), fact="person.taxId", nxt="address"),
        node("address", [say("Wo wohnst du heute?", "Where do you live today?")],
             ask={"type": "address", "addressValidation": "strict", "checkType": "address"},
             fact="person.address", nxt="phone"),
        node("phone", [say("Unter welcher Telefonnummer erreicht dich das Finanzamt bei Rückfragen?",
                           "Which phone number can the tax office call with questions?")],
             ask=text("phone", placeholder=T("Telefonnummer", "Phone number")), fact="person.phone", nxt="taxOffice"),
        node("taxOffice", [say("Welches Finanzamt ist für dich zuständig?", "Which tax office is responsible for you?")],
             ask={"type": "autocomplete", "autocompleteType": "tax-office", "placeholder": T("Finanzamt suchen", "Search tax office")},
             fact="person.taxOffice", nxt="iban"),
        node("iban", [say("Auf welches Konto soll die Erstattung überwiesen werden? Gib bitte die IBAN an.",
                          "Which account should the refund go to? Please enter the IBAN.")],
             ask=text("iban", checkType="iban"), fact="person.iban", nxt="bic"),
        node("bic", [say("Und die BIC deiner Bank? Sie steht auf deiner Bankkarte oder im Online-Banking.",
                         "And your bank's BIC? It's on your bank card or in your online banking.")],
             ask=text("bic"), fact="person.bic",
             nxt=[when(eq("filing.joint", True), "partnerStart"), {"to": "done"}]),
        node("partnerStart", [say("Nun zu deinem Ehepartner bzw. deiner Ehepartnerin.", "Now about your spouse.")],
             nxt="partnerFirstName"),
        node("partnerFirstName", [say("Wie lautet der Vorname?", "What is their first name?")],
             ask=text(), fact="partner.firstName", nxt="partnerLastName"),
        node("partnerLastName", [say("Und der Nachname?", "And their last name?")],
             ask=text(), fact="partner.lastName", nxt="partnerBirthday"),
        node("partnerBirthday", [say("Wann ist dein Ehepartner bzw. deine Ehepartnerin geboren?", "When was your spouse born?")],
             ask={"type": "date", "format": "DD.MM.YYYY", "minimum": "01.01.1900", "maximum": f"31.12.{y - 14}"},
             fact="partner.birthday", nxt="partnerTaxId"),
        node("partnerTaxId", [say("Wie lautet die steuerliche Identifikationsnummer deines Ehepartners bzw. deiner Ehepartnerin?",
                                  "What is your spouse's tax identification number?", help_id="taxId")],
             ask=text("taxIdentificationNumber", minLength=11, checkType="idnr"), fact="partner.taxId", nxt="marriedSince"),
        node("marriedSince", [say("Seit wann seid ihr verheiratet?", "Since when have you been married?")],
             ask={"type": "date", "format": "DD.MM.YYYY", "minimum": "01.01.1940", "maximum": f"31.12.{y}"},
             fact="filing.marriedSince", nxt="done"),
        node("done", [say("Danke, deine persönlichen Daten sind vollständig.", "Thanks, your personal details are complete.")],
             end="final"),
    ]
    return {
        "id": "personal", "priority": "required",
        "title": T("Persönliche Daten", "Personal details"),
        "description": T("Name, Identifikationsnummer, Adresse und Bankverbindung", "Name, tax ID, address and bank account"),
        "mandatoryReason": required("Das Finanzamt braucht deine Daten, um die Erklärung zuzuordnen und die Erstattung zu überweisen.",
                                    "The tax office needs your details to match the return and to pay the refund."),
        "start": "start", "nodes": nodes,
    }


def work_task(law):
    y = law.year
    notes = {
        2022: say("Tipp: Die Energiepreispauschale von 300 € ist im Bruttoarbeitslohn in Zeile 3 enthalten (Buchstabe E in Zeile 2).",
                  "Tip: the 300 € energy price allowance is included in the gross wage in line 3 (letter E in line 2).", level="tip"),
        2023: say("Tipp: Eine Inflationsausgleichsprämie ist steuerfrei und steht nicht in Zeile 3.",
                  "Tip: an inflation compensation bonus is tax-free and is not part of line 3.", level="tip"),
        2024: say("Tipp: Eine Inflationsausgleichsprämie ist steuerfrei und steht nicht in Zeile 3.",
                  "Tip: an inflation compensation bonus is tax-free and is not part of line 3.", level="tip"),
    }
    first_says = [say(f"Jetzt zu deiner Arbeit. Halte am besten deine Lohnsteuerbescheinigung {y} bereit.",
                      f"Now about your job. Best keep your {y} wage tax statement at hand.", help_id="payslip")]
    if y in notes:
        first_says.append(notes[y])
    period = {"type": "timespan", "from": {"format": "DD.MM."}, "to": {"format": "DD.MM."}}
    nodes = [
        node("start", first_says, nxt="occupation"),
        node("occupation", [say(f"Welchen Beruf hast du {y} ausgeübt?", f"What was your occupation in {y}?")],
             ask=text(placeholder=T("Beruf", "Occupation")), fact="person.occupation", nxt="employers"),
        node("employers", [say(f"Wie viele Arbeitgeber hattest du {y}?", f"How many employers did you have in {y}?")],
             ask={"type": "multipleChoice", "options": [option("Einen", "One", 1), option("Zwei", "Two", 2)]},
             fact="work.employers", nxt="payslip1"),
        node("payslip1", [say("Trag bitte die Werte deiner Lohnsteuerbescheinigung ein oder lade ein Foto davon hoch.",
                              "Please enter the values of your wage tax statement or upload a photo of it.")],
             ask=payslip(law, "Erster Arbeitgeber", "First employer"), fact="work.payslip1", nxt="period1"),
        node("period1", [say(f"In welchem Zeitraum warst du {y} dort beschäftigt? Das steht in Zeile 1 der Bescheinigung.",
                             f"During which period of {y} were you employed there? Line 1 of the statement says so.")],
             ask=period, fact="work.period1",
             nxt=[when(eq("work.employers", 2), "payslip2"), {"to": "partnerCheck"}]),
        node("payslip2", [say("Jetzt die Bescheinigung deines zweiten Arbeitgebers.", "Now the statement of your second employer.")],
             ask=payslip(law, "Zweiter Arbeitgeber", "Second employer"), fact="work.payslip2", nxt="period2"),
        node("period2", [say("Und in welchem Zeitraum warst du dort beschäftigt?", "And during which period were you employed there?")],
             ask=period, fact="work.period2", nxt="partnerCheck"),
        node("partnerCheck", [say("Einen Moment, ich sortiere deine Angaben.", "One moment, I'm sorting your answers.")],
             nxt=[when(eq("filing.joint", True), "partnerWage"), {"to": "done"}]),
        node("partnerWage", [say(f"Hatte dein Ehepartner bzw. deine Ehepartnerin {y} Arbeitslohn?",
                                 f"Did your spouse earn wages in {y}?")],
             ask=yes_no(), fact="partner.hasWage",
             nxt=[when(eq("partner.hasWage", True), "partnerPayslip"), {"to": "done"}]),
        node("partnerPayslip", [say("Dann trag bitte die Werte aus der Lohnsteuerbescheinigung deines Ehepartners bzw. deiner Ehepartnerin ein.",
                                    "Then please enter the values of your spouse's wage tax statement.", level="hint")],
             ask=payslip(law, "Ehepartner", "Spouse"), fact="partner.payslip", nxt="done"),
        node("done", [say("Deine Arbeit ist erfasst. Die Erstattung oben rechnet jetzt mit deinem Lohn.",
                          "Your work is recorded. The refund above now counts your wages.")], end="final"),
    ]
    return {
        "id": "work", "priority": "required",
        "title": T("Arbeit", "Work"),
        "description": T("Arbeitgeber und Lohnsteuerbescheinigung", "Employers and wage tax statement"),
        "details": T("Mit den Werten deiner Lohnsteuerbescheinigung berechnen wir, wie viel Steuer schon bezahlt wurde.",
                     "With the values of your wage tax statement we work out how much tax has already been paid."),
        "mandatoryReason": required("Ohne deine Lohnsteuerbescheinigung lässt sich keine Erstattung berechnen.",
                                    "Without your wage tax statement no refund can be computed."),
        "start": "start", "nodes": nodes,
    }


def commute_task(law):
    y = law.year
    nodes = [
        node("start", [say(f"Bist du {y} zu deiner ersten Tätigkeitsstätte gefahren?",
                           f"Did you travel to your regular place of work in {y}?", help_id="commute")],
             ask=yes_no(), fact="commute.travelled",
             nxt=[when(eq("commute.travelled", True), "zip"), {"to": "skipped"}]),
        node("zip", [say("Wie lautet die Postleitzahl deiner ersten Tätigkeitsstätte?", "What is the postcode of your regular place of work?")],
             ask=text("zip"), fact="commute.workplaceZip", nxt="distance"),
        node("distance", [say("Wie viele Kilometer beträgt die kürzeste Straßenverbindung für eine Strecke?",
                              "How many kilometres is the shortest road route one way?")],
             ask={"type": "number", "decimals": 0, "unit": T("km", "km"), "minimum": 1, "maximum": 999},
             fact="commute.distanceKm", nxt="days"),
        node("days", [say(f"An wie vielen Tagen bist du {y} hingefahren?", f"On how many days did you travel there in {y}?")],
             ask={"type": "number", "decimals": 0, "unit": T("Tage", "days"), "minimum": 1, "maximum": law.days_in_year},
             fact="commute.days", nxt="means"),
        node("means", [say("Womit bist du überwiegend gefahren?", "How did you mostly travel?")],
             ask={"type": "multipleChoice", "options": [
                 option("Eigenes oder überlassenes Auto", "Own or provided car", "car"),
                 option("Bus und Bahn", "Public transport", "public"),
                 option("Fahrrad oder zu Fuß", "Bicycle or on foot", "bike"),
                 option("Fahrgemeinschaft", "Car pool", "carpool")]},
             fact="commute.means", nxt="done"),
        node("done", [say(f"Erledigt. Für die ersten 20 km gibt es 0,30 € je Kilometer, ab dem 21. Kilometer {law.far_rate} €.",
                          f"Done. The first 20 km count 0.30 € per kilometre, from the 21st kilometre {law.far_rate.replace(',', '.')} €.")],
             end="final"),
        node("skipped", [say("Alles klar, dann gibt es hier nichts einzutragen.", "All right, nothing to enter here then.")], end="final"),
    ]
    return {
        "id": "commute", "priority": "recommended",
        "title": T("Arbeitsweg", "Commute"),
        "description": T("Entfernungspauschale für deine Fahrten zur Arbeit", "Distance allowance for your trips to work"),
        "start": "start", "nodes": nodes,
    }


def home_office_task(law):
    y = law.year
    if law.year <= 2022:
        title = T("Homeoffice-Pauschale", "Home-office allowance")
        rule = say(f"Für jeden Tag, an dem du ausschließlich zu Hause gearbeitet hast, gibt es {law.home_office_rate} €, höchstens {law.home_office_cap} € im Jahr.",
                   f"Every day you worked only from home counts {law.home_office_rate} €, at most {law.home_office_cap} € a year.",
                   level="tip", help_id="homeOffice")
    else:
        title = T("Homeoffice-Tagespauschale", "Home-office daily allowance")
        rule = say(f"Seit 2023 gibt es {law.home_office_rate} € für jeden Tag, an dem du überwiegend zu Hause gearbeitet hast, höchstens {law.home_office_cap} € im Jahr.",
                   f"Since 2023 every day you worked mainly from home counts {law.home_office_rate} €, at most {law.home_office_cap} € a year.",
                   level="tip", help_id="homeOffice")
    nodes = [
        node("start", [rule, say(f"Hast du {y} im Homeoffice gearbeitet?", f"Did you work from home in {y}?")],
             ask=yes_no(), fact="homeoffice.worked",
             nxt=[when(eq("homeoffice.worked", True), "days"), {"to": "done"}]),
        node("days", [say("An wie vielen Tagen?", "On how many days?")],
             ask={"type": "number", "decimals": 0, "unit": T("Tage", "days"), "minimum": 1, "maximum": law.home_office_max_days},
             fact="homeoffice.days", nxt="noOtherWorkplace" if law.home_office_on_commuting_day else "done"),
        node("done", [say("Danke, das war's schon zum Homeoffice.", "Thanks, that's all about working from home.")], end="final"),
    ]
    if law.home_office_on_commuting_day:
        nodes.insert(-1, node(
            "noOtherWorkplace",
            [say("Stand dir für die Arbeit zu Hause dauerhaft kein anderer Arbeitsplatz zur Verfügung, etwa als Lehrkraft ohne eigenen Schreibtisch in der Schule? "
                 "Dann zählen auch Tage, an denen du zusätzlich zur Arbeit gefahren bist.",
                 "Was no other workplace permanently available for the work you did at home, for example as a teacher without a desk of your own at school? "
                 "Then days on which you also travelled to work count as well.", help_id="homeOfficeCommute")],
            ask=yes_no(), fact="homeoffice.noOtherWorkplace", nxt="done"))
    return {
        "id": "homeoffice", "priority": "recommended", "title": title,
        "description": T("Tage, an denen du zu Hause gearbeitet hast", "Days you worked from home"),
        "start": "start", "nodes": nodes,
    }


EXPENSE_KINDS = [
    ("computer", "Computer, Laptop oder Tablet", "Computer, laptop or tablet", "expenses.computer",
     "Wie viel hast du für Computer und Zubehör ausgegeben (beruflicher Anteil)?", "How much did you spend on computers and accessories (work share)?"),
    ("furniture", "Schreibtisch oder Bürostuhl", "Desk or office chair", "expenses.furniture",
     "Wie viel haben Schreibtisch und Bürostuhl gekostet?", "How much did the desk and office chair cost?"),
    ("books", "Fachbücher und Fachzeitschriften", "Professional books and journals", "expenses.books",
     "Wie viel hast du für Fachliteratur ausgegeben?", "How much did you spend on professional literature?"),
    ("clothing", "Typische Berufskleidung", "Work clothing", "expenses.clothing",
     "Wie viel hast du für Berufskleidung und ihre Reinigung ausgegeben?", "How much did you spend on work clothing and its cleaning?"),
    ("phone", "Telefon und Internet", "Phone and internet", "expenses.phone",
     "Wie hoch ist der berufliche Anteil deiner Telefon- und Internetkosten?", "What is the work share of your phone and internet costs?"),
    ("training", "Fortbildungen", "Further training", "expenses.training",
     "Wie viel haben deine Fortbildungen gekostet?", "How much did your training cost?"),
    ("union", "Gewerkschaftsbeiträge", "Union fees", "expenses.union",
     "Wie viel Gewerkschaftsbeitrag hast du gezahlt?", "How much union fee did you pay?"),
    ("application", "Bewerbungskosten", "Job application costs", "expenses.application",
     "Wie viel haben deine Bewerbungen gekostet?", "How much did your job applications cost?"),
]


def expenses_task(law):
    y = law.year
    kinds = [k[0] for k in EXPENSE_KINDS]

    def after(index, fallback):
        return [when(contains("expenses.kinds", k), k) for k in kinds[index:]] + [{"to": fallback}]

    nodes = [
        node("start", [say(f"Alles, was du {y} für deinen Job selbst bezahlt hast, senkt deine Steuer, sobald es zusammen mit den Fahrtkosten mehr als {law.employee_lump_sum} € ausmacht.",
                           f"Everything you paid for your job yourself in {y} lowers your tax once, together with travel costs, it exceeds {law.employee_lump_sum} €.",
                           help_id="workExpenses"),
                       say("Was davon hattest du?", "Which of these did you have?")],
             ask={"type": "multiSelect", "options": [option(de, en, k) for k, de, en, *_ in EXPENSE_KINDS] +
                  [option("Nichts davon", "None of these", "none", emptyChoice=True)]},
             fact="expenses.kinds", nxt=after(0, "accountFee")),
    ]
    for i, (k, _de, _en, fact, qde, qen) in enumerate(EXPENSE_KINDS):
        nodes.append(node(k, [say(qde, qen)], ask=money(50000), fact=fact, nxt=after(i + 1, "accountFee")))
    nodes += [
        node("accountFee", [say("Sollen wir für Kontoführungsgebühren pauschal 16 € ansetzen? Das Finanzamt akzeptiert das ohne Nachweis.",
                                "Shall we claim the flat 16 € for account fees? The tax office accepts it without receipts.")],
             ask=yes_no(), fact="expenses.accountFee", nxt="done"),
        node("done", [say("Deine Werbungskosten sind erfasst.", "Your work expenses are recorded.")], end="final"),
    ]
    return {
        "id": "expenses", "priority": "recommended",
        "title": T("Arbeitsmittel und Werbungskosten", "Work equipment and expenses"),
        "description": T("Computer, Fachliteratur, Fortbildungen und mehr", "Computers, literature, training and more"),
        "start": "start", "nodes": nodes,
    }


def insurance_task(law):
    y = law.year
    other_form = {
        "type": "form",
        "formHeader": T("Weitere Versicherungen", "Further insurance"),
        "formTitle": T(f"Beiträge {y}", f"Contributions {y}"),
        "lines": [
            {"id": "liability", "prefix": "1", "title": T("Private Haftpflichtversicherung", "Personal liability insurance")},
            {"id": "accident", "prefix": "2", "title": T("Unfallversicherung", "Accident insurance")},
            {"id": "disability", "prefix": "3", "title": T("Berufsunfähigkeitsversicherung", "Disability insurance")},
            {"id": "termLife", "prefix": "4", "title": T("Risikolebensversicherung", "Term life insurance")},
            {"id": "healthExtras", "prefix": "5",
             "title": T("Kranken-Zusatzversicherungen, Wahlleistungen und Krankentagegeld (was nicht zur Basisabsicherung gehört)",
                        "Supplementary health insurance, optional benefits and sickness daily allowance (beyond basic cover)")},
        ],
    }
    nodes = [
        node("start", [say("Versicherungen und Altersvorsorge kannst du als Sonderausgaben absetzen.",
                           "Insurance and pension contributions are deductible as special expenses.")],
             nxt="private"),
        node("private", [say(f"Warst du {y} privat kranken- und pflegeversichert?", f"Did you have private health and care insurance in {y}?")],
             ask=yes_no(), fact="insurance.isPrivate",
             nxt=[when(eq("insurance.isPrivate", True), "privateAmount"), {"to": "other"}]),
        node("privateAmount", [say("Wie viel hast du für die Basisabsicherung gezahlt? Die Bescheinigung deiner Versicherung nennt den Betrag.",
                                   "How much did you pay for the basic cover? Your insurer's certificate states the amount.")],
             ask=money(100000), fact="insurance.privateHealth", nxt="other"),
        node("other", [say("Hattest du weitere Versicherungen, etwa Haftpflicht, Unfall oder Berufsunfähigkeit?",
                           "Did you have further insurance such as liability, accident or disability cover?")],
             ask=yes_no(), fact="insurance.hasOther",
             nxt=[when(eq("insurance.hasOther", True), "otherForm"), {"to": "basePension"}]),
        node("otherForm", [say("Trag die Jahresbeiträge ein.", "Enter the yearly contributions.")],
             ask=other_form, fact="insurance.other", nxt="basePension"),
        node("basePension", [say("Hast du zusätzlich in eine Basisrente (Rürup-Rente) eingezahlt?",
                                 "Did you also pay into a basic pension plan (Rürup pension)?")],
             ask=yes_no(), fact="pension.hasAdditional",
             nxt=[when(eq("pension.hasAdditional", True), "basePensionAmount"), {"to": "riester"}]),
        node("basePensionAmount", [say("Wie viel hast du eingezahlt?", "How much did you pay in?")],
             ask=money(100000), fact="pension.additionalAmount", nxt="riester"),
        node("riester", [say(f"Hast du {y} einen Riester-Vertrag bespart?", f"Did you pay into a Riester contract in {y}?")],
             ask=yes_no(), fact="pension.riester",
             nxt=[when(eq("pension.riester", True), "socialNumber"), {"to": "done"}]),
        node("socialNumber", [say("Für die Riester-Zulage brauche ich deine Sozialversicherungsnummer. Deine Beiträge meldet dein Anbieter selbst.",
                                  "For the Riester allowance I need your social insurance number. Your provider reports the contributions itself.")],
             ask=text("socialNumber"), fact="pension.socialNumber", nxt="done"),
        node("done", [say("Deine Vorsorge ist erfasst.", "Your insurance and pensions are recorded.")], end="final"),
    ]
    return {
        "id": "insurance", "priority": "recommended",
        "title": T("Versicherungen und Vorsorge", "Insurance and pensions"),
        "description": T("Kranken-, Haftpflicht- und Rentenversicherungen", "Health, liability and pension insurance"),
        "start": "start", "nodes": nodes,
    }


MAX_CHILDREN = 5

DISABILITY_DEGREES = [20, 30, 40, 50, 60, 70, 80, 90, 100]
DISABILITY_MARKS = [
    ("G", "G – erheblich gehbehindert", "G – significantly impaired walking"),
    ("aG", "aG – außergewöhnlich gehbehindert", "aG – exceptionally impaired walking"),
    ("Bl", "Bl – blind", "Bl – blind"),
    ("TBl", "TBl – taubblind", "TBl – deafblind"),
    ("H", "H – hilflos", "H – helpless"),
]


def disability_nodes(prefix, fact, who_de, who_en, after):
    """Degree and marks of a disability certificate, asked after a yes; `after` is the next node."""
    return [
        node(f"{prefix}Degree", [say(f"Welcher Grad der Behinderung steht im Bescheid{who_de}?",
                                     f"Which degree of disability does the notice{who_en} state?", help_id="disability")],
             ask={"type": "multipleChoice", "options": [option(str(d), str(d), d) for d in DISABILITY_DEGREES]},
             fact=f"{fact}.degree", nxt=f"{prefix}Marks"),
        node(f"{prefix}Marks", [say("Welche Merkzeichen sind eingetragen?", "Which marks are entered?")],
             ask={"type": "multiSelect", "options": [option(de, en, v) for v, de, en in DISABILITY_MARKS] +
                  [option("Keines davon", "None of these", "none", emptyChoice=True)]},
             fact=f"{fact}.marks", nxt=after),
    ]


def children_task(law):
    y = law.year
    joint = eq("filing.joint", True)
    nodes = [
        node("start", [say(f"Hattest du {y} Kinder, für die du Kindergeld bekommen hast oder hättest bekommen können?",
                           f"Did you have children in {y} for whom you received, or could have received, child benefit?",
                           help_id="children")],
             ask=yes_no(), fact="children.has",
             nxt=[when(eq("children.has", True), "count"), {"to": "none"}]),
        node("count", [say("Für wie viele Kinder?", "For how many children?")],
             ask={"type": "multipleChoice", "options": [option(str(n), str(n), n) for n in range(1, MAX_CHILDREN + 1)]},
             fact="children.count", nxt="c1Name"),
    ]
    for i in range(1, MAX_CHILDREN + 1):
        c = f"c{i}"
        f = f"child{i}"
        after_child = (f"c{i + 1}Name" if i < MAX_CHILDREN else "singleCheck")
        nxt_child = ([when(gte("children.count", i + 1), after_child), {"to": "singleCheck"}]
                     if i < MAX_CHILDREN else [{"to": "singleCheck"}])
        nodes += [
            node(f"{c}Name", [say(f"Wie heißt dein {i}. Kind mit Vornamen?", f"What is the first name of your child no. {i}?")],
                 ask=text(placeholder=T("Vorname", "First name")), fact=f"{f}.firstName", nxt=f"{c}Birthday"),
            node(f"{c}Birthday", [say("Wann ist das Kind geboren?", "When was the child born?")],
                 ask={"type": "date", "format": "DD.MM.YYYY", "minimum": "01.01.1940", "maximum": f"31.12.{y}"},
                 fact=f"{f}.birthday", nxt=f"{c}TaxId"),
            node(f"{c}TaxId", [say("Wie lautet die steuerliche Identifikationsnummer des Kindes? Sie steht im Schreiben des Bundeszentralamts für Steuern nach der Geburt und im Kindergeldbescheid.",
                                   "What is the child's tax identification number? It is in the letter of the Federal Central Tax Office after the birth and in the child benefit notice.",
                                   help_id="taxId")],
                 ask=text("taxIdentificationNumber", minLength=11, checkType="idnr"), fact=f"{f}.taxId", nxt=f"{c}Adult"),
            node(f"{c}Adult", [say(f"Ist das Kind vor dem 1.1.{y + 1} 18 Jahre alt geworden oder war es das schon?",
                                   f"Had the child turned 18 before 1 Jan {y + 1}?")],
                 ask=yes_no(), fact=f"{f}.adult",
                 nxt=[when(eq(f"{f}.adult", True), f"{c}Reason"), {"to": f"{c}From"}]),
            node(f"{c}Reason", [say("Ab 18 zählt ein Kind nur mit einem Grund. Was traf nach dem 18. Geburtstag zu?",
                                    "From 18 a child counts only with a reason. What applied after the 18th birthday?",
                                    help_id="adultChild")],
                 ask={"type": "multipleChoice", "options": [
                     option("Schule, Studium, Ausbildung oder Freiwilligendienst (bis 25)", "School, studies, training or voluntary service (until 25)", "training"),
                     option("Arbeitsuchend gemeldet, ohne Beschäftigung (bis 21)", "Registered as seeking work, not employed (until 21)", "jobSeeking"),
                     option("Behinderung, vor dem 25. Geburtstag eingetreten, das Kind kann sich nicht selbst unterhalten",
                            "A disability that arose before 25; the child cannot support itself", "disability"),
                     option("Nichts davon", "None of these", "none")]},
                 fact=f"{f}.reason", nxt=f"{c}From"),
            node(f"{c}From", [say(f"Ab welchem Monat {y} hattest du Anspruch auf Kindergeld für das Kind? Im Geburtsjahr ist es der Geburtsmonat, sonst meist Januar (1).",
                                  f"From which month of {y} were you entitled to child benefit for the child? In the year of birth it is the month of birth, otherwise usually January (1).",
                                  help_id="childMonths")],
                 ask={"type": "number", "decimals": 0, "unit": T("Monat", "month"), "minimum": 1, "maximum": 12},
                 fact=f"{f}.fromMonth", nxt=f"{c}To"),
            node(f"{c}To", [say("Bis zu welchem Monat? Ohne einen Grund wie eine Ausbildung endet der Anspruch mit dem Monat des 18. Geburtstags; sonst meist Dezember (12).",
                                "Until which month? Without a reason such as training the entitlement ends with the month of the 18th birthday; otherwise usually December (12).")],
                 ask={"type": "number", "decimals": 0, "unit": T("Monat", "month"), "minimum": 1, "maximum": 12},
                 fact=f"{f}.toMonth", nxt=[when(joint, f"{c}ShareJoint"), {"to": f"{c}Share"}]),
            node(f"{c}ShareJoint", [say("Ist es euer gemeinsames Kind?", "Is it a child of you both?", help_id="childAllowances")],
                 ask={"type": "multipleChoice", "options": [
                     option("Ja, unser gemeinsames Kind", "Yes, our common child", "common"),
                     option("Nein, das Kind nur eines von uns; der andere Elternteil erhält die halben Freibeträge",
                            "No, the child of one of us; the other parent gets half the allowances", "shared"),
                     option("Nein, das Kind nur eines von uns; der andere Elternteil ist verstorben, im Ausland oder hat seinen Anteil übertragen",
                            "No, the child of one of us; the other parent died, lives abroad or transferred their half", "full")]},
                 fact=f"{f}.allowances", nxt=f"{c}Home"),
            node(f"{c}Share", [say("Wer bekommt die Freibeträge für das Kind? Im Regelfall teilen sich die Eltern sie zur Hälfte.",
                                   "Who gets the allowances for the child? As a rule the parents share them half and half.", help_id="childAllowances")],
                 ask={"type": "multipleChoice", "options": [
                     option("Halb ich, halb der andere Elternteil", "Half me, half the other parent", "shared"),
                     option("Halb geteilt, aber der Betreuungsfreibetrag ist auf mich übertragen (Kind unter 18 nur bei mir gemeldet)",
                            "Shared, but the care allowance is transferred to me (child under 18 registered only with me)", "careTransferred"),
                     option("Ganz ich: der andere Elternteil ist verstorben, im Ausland, unbekannt oder zahlte keinen Unterhalt",
                            "All mine: the other parent died, lives abroad, is unknown or paid no maintenance", "full")]},
                 fact=f"{f}.allowances", nxt=f"{c}Home"),
            node(f"{c}Home", [say(f"Hat das Kind {y} bei dir gewohnt (in deiner Wohnung gemeldet)?",
                                  f"Did the child live with you in {y} (registered at your home)?")],
                 ask=yes_no(), fact=f"{f}.atHome",
                 nxt=[when(eq(f"{f}.atHome", True), f"{c}Care"), {"to": f"{c}Disabled"}]),
            node(f"{c}Care", [say(f"Hast du {y} für die Betreuung des Kindes bezahlt, etwa Kita, Tagesmutter oder Hort? "
                                  f"Das zählt bis zum 14. Geburtstag: {law.childcare_share} der Kosten, höchstens {law.childcare_cap} € je Kind.",
                                  f"Did you pay for the child's care in {y}, such as nursery, childminder or after-school care? "
                                  f"It counts until the 14th birthday: {law.childcare_share_en} of the costs, at most {law.childcare_cap.replace('.', ',')} € per child.",
                                  help_id="childcare")],
                 ask=yes_no(), fact=f"{f}.childcarePaid",
                 nxt=[when(eq(f"{f}.childcarePaid", True), f"{c}CareAmount"), {"to": f"{c}Disabled"}]),
            node(f"{c}CareAmount", [say("Wie viel hast du gezahlt? Ohne Verpflegung, nur per Überweisung bezahlte Beträge.",
                                        "How much did you pay? Without meals, only amounts paid by bank transfer.")],
                 ask=money(50000), fact=f"{f}.childcare", nxt=f"{c}Disabled"),
            node(f"{c}Disabled", [say("Hat das Kind einen Grad der Behinderung von mindestens 20?",
                                      "Does the child have a degree of disability of at least 20?")],
                 ask=yes_no(), fact=f"{f}.disabled",
                 nxt=[when(eq(f"{f}.disabled", True), f"{c}DisDegree")] + nxt_child),
        ] + disability_nodes(f"{c}Dis", f"{f}.disability", " des Kindes", " of the child", nxt_child)
    any_at_home = any_of(*[eq(f"child{i}.atHome", True) for i in range(1, MAX_CHILDREN + 1)])
    nodes += [
        node("singleCheck", [say("Danke, das waren alle Kinder.", "Thanks, that was every child.")],
             nxt=[when(all_of({"not": joint}, any_at_home), "singleParent"), {"to": "done"}]),
        node("singleParent", [say(f"Hast du {y} allein mit deinem Kind bzw. deinen Kindern gewohnt, ohne einen anderen Erwachsenen im Haushalt? "
                                  f"Dann gibt es den Entlastungsbetrag für Alleinerziehende: {law.single_parent_relief} € und 240 € für jedes weitere Kind.",
                                  f"Did you live alone with your child or children in {y}, without another adult in the household? "
                                  f"Then you get the relief for single parents: {law.single_parent_relief.replace('.', ',')} € and 240 € for each further child.",
                                  help_id="singleParent")],
             ask=yes_no(), fact="children.singleParent", nxt="done"),
        node("done", [say(f"Deine Kinder sind erfasst. Ob Kindergeld ({law.child_benefit} € im Monat) oder die Freibeträge ({law.child_allowances} € je Kind) günstiger sind, prüfen wir automatisch.",
                          f"Your children are recorded. We check automatically whether child benefit ({law.child_benefit} € a month) or the allowances ({law.child_allowances.replace('.', ',')} € per child) are better for you.")],
             end="final"),
        node("none", [say("Alles klar, dann geht es ohne Kinder weiter.", "All right, we carry on without children.")], end="final"),
    ]
    return {
        "id": "children", "priority": "recommended",
        "title": T("Kinder", "Children"),
        "description": T("Kinderfreibeträge, Kinderbetreuung und Alleinerziehende", "Child allowances, childcare and single parents"),
        "details": T("Mit der Identifikationsnummer und den Monaten mit Kindergeldanspruch jedes Kindes vergleichen wir Kindergeld und Freibeträge.",
                     "With each child's tax ID and the months of child benefit entitlement we compare child benefit with the allowances."),
        "start": "start", "nodes": nodes,
    }


BENEFIT_KINDS = [
    ("parental", "Elterngeld", "Parental allowance",
     "Wie viel Elterngeld wurde dir {y} ausgezahlt? Die Elterngeldstelle nennt den Betrag in ihrer Bescheinigung.",
     "How much parental allowance was paid to you in {y}? The parental allowance office states it in its certificate."),
    ("unemployment", "Arbeitslosengeld", "Unemployment benefit",
     "Wie viel Arbeitslosengeld hast du {y} bekommen? Die Agentur für Arbeit schickt dir dazu Anfang {y1} eine Bescheinigung. Bürgergeld bzw. Arbeitslosengeld II gehört nicht dazu.",
     "How much unemployment benefit did you get in {y}? The employment agency sends you a statement early in {y1}. Citizen's income (formerly unemployment benefit II) does not belong here."),
    ("sickness", "Krankengeld", "Sickness benefit",
     "Wie viel Krankengeld hast du {y} von deiner gesetzlichen Krankenkasse bekommen? Sie bescheinigt es dir. Krankentagegeld einer privaten Versicherung gehört nicht dazu.",
     "How much sickness benefit did you get in {y} from your statutory health insurer? It certifies the amount. Daily sickness allowance of a private insurance does not belong here."),
    ("maternity", "Mutterschaftsgeld", "Maternity benefit",
     "Wie viel Mutterschaftsgeld hast du {y} bekommen? Es steht in der Bescheinigung der Krankenkasse bzw. des Bundesamts für Soziale Sicherung.",
     "How much maternity benefit did you get in {y}? It is in the statement of the health insurer or the Federal Office for Social Security."),
]


def benefits_task(law):
    y = law.year
    kinds = [k[0] for k in BENEFIT_KINDS]

    partner_or_done = [when(eq("filing.joint", True), "partnerStart"), {"to": "done"}]

    def after(kinds_fact, prefix, index, fallback):
        rest = partner_or_done if fallback == "partnerOrDone" else [{"to": fallback}]
        return [when(contains(kinds_fact, k), f"{prefix}{k}") for k in kinds[index:]] + rest

    def choice():
        return {"type": "multiSelect", "options": [option(de, en, k) for k, de, en, *_ in BENEFIT_KINDS] +
                [option("Nichts davon", "None of these", "none", emptyChoice=True)]}

    nodes = [
        node("start", [say(f"Hast du {y} eine dieser Leistungen bekommen? Sie sind steuerfrei, erhöhen aber den Steuersatz auf deinen Lohn (Progressionsvorbehalt).",
                           f"Did you receive any of these benefits in {y}? They are tax-free but raise the tax rate on your wages (progression clause).",
                           help_id="benefits"),
                       say("Kurzarbeitergeld steht schon in Zeile 15 deiner Lohnsteuerbescheinigung.",
                           "Short-time work allowance is already in line 15 of your wage tax statement.", level="tip")],
             ask=choice(), fact="benefits.kinds", nxt=after("benefits.kinds", "own_", 0, "partnerOrDone")),
    ]
    for i, (k, _de, _en, qde, qen) in enumerate(BENEFIT_KINDS):
        nodes.append(node(f"own_{k}", [say(qde.format(y=y, y1=y + 1), qen.format(y=y, y1=y + 1))], ask=money(200000),
                          fact=f"benefits.{k}", nxt=after("benefits.kinds", "own_", i + 1, "partnerOrDone")))
    nodes += [
        node("partnerStart", [say("Und dein Ehepartner bzw. deine Ehepartnerin?", "And your spouse?")],
             ask=choice(), fact="benefits.partnerKinds", nxt=after("benefits.partnerKinds", "partner_", 0, "done")),
    ]
    for i, (k, de, en, _qde, _qen) in enumerate(BENEFIT_KINDS):
        nodes.append(node(f"partner_{k}", [say(f"Wie viel {de} hat dein Ehepartner bzw. deine Ehepartnerin {y} bekommen?",
                                               f"How much {en.lower()} did your spouse get in {y}?")],
                          ask=money(200000), fact=f"partnerBenefits.{k}", nxt=after("benefits.partnerKinds", "partner_", i + 1, "done")))
    nodes.append(node("done", [say("Danke, die Leistungen sind erfasst.", "Thanks, the benefits are recorded.")], end="final"))
    return {
        "id": "benefits", "priority": "recommended",
        "title": T("Lohnersatzleistungen", "Wage-replacement benefits"),
        "description": T("Elterngeld, Arbeitslosengeld, Krankengeld, Mutterschaftsgeld", "Parental, unemployment, sickness and maternity benefit"),
        "start": "start", "nodes": nodes,
    }


def burdens_task(law):
    y = law.year
    joint = eq("filing.joint", True)
    nodes = [
        node("start", [say(f"Hattest du {y} Krankheitskosten, die dir niemand erstattet hat, etwa Zuzahlungen, Brille, Zahnersatz, Therapien oder Kosten eines Pflegeheims?",
                           f"Did you have costs of illness in {y} that nobody reimbursed, such as co-payments, glasses, dentures, therapies or the costs of a care home?",
                           help_id="medicalCosts")],
             ask=yes_no(), fact="burdens.hasMedical",
             nxt=[when(eq("burdens.hasMedical", True), "medical"), {"to": "disabled"}]),
        node("medical", [say("Wie viel war es insgesamt, nach Abzug aller Erstattungen? Zählt nichts davon doppelt, was du schon bei den haushaltsnahen Dienstleistungen angibst.",
                             "How much was it in total, after every reimbursement? Do not count anything you give as household services again.")],
             ask=money(500000), fact="burdens.medical", nxt="disabled"),
        node("disabled", [say("Hast du einen Grad der Behinderung von mindestens 20?", "Do you have a degree of disability of at least 20?")],
             ask=yes_no(), fact="disability.has",
             nxt=[when(eq("disability.has", True), "ownDegree"), when(joint, "partnerDisabled"), {"to": "care"}]),
    ] + disability_nodes("own", "disability", "", "", [when(joint, "partnerDisabled"), {"to": "care"}]) + [
        node("partnerDisabled", [say("Hat dein Ehepartner bzw. deine Ehepartnerin einen Grad der Behinderung von mindestens 20?",
                                     "Does your spouse have a degree of disability of at least 20?")],
             ask=yes_no(), fact="partnerDisability.has",
             nxt=[when(eq("partnerDisability.has", True), "partnerDegree"), {"to": "care"}]),
    ] + disability_nodes("partner", "partnerDisability", " deines Ehepartners bzw. deiner Ehepartnerin", " of your spouse", "care") + [
        node("care", [say(f"Hast du {y} einen Menschen mit Pflegegrad 2 oder höher unentgeltlich bei dir oder bei ihm zu Hause gepflegt?",
                          f"Did you care for a person with care grade 2 or higher at your or their home without pay in {y}?",
                          help_id="careLumpSum")],
             ask=yes_no(), fact="care.gave",
             nxt=[when(eq("care.gave", True), "careGrade"), {"to": "done"}]),
        node("careGrade", [say("Welchen Pflegegrad hat die gepflegte Person?", "Which care grade does the person have?")],
             ask={"type": "multipleChoice", "options": [option(f"Pflegegrad {g}", f"Care grade {g}", g) for g in (2, 3, 4, 5)] +
                  [option("Merkzeichen H (hilflos)", "Mark H (helpless)", "H")]},
             fact="care.grade", nxt="careOthers"),
        node("careOthers", [say("Wie viele andere Menschen haben sich die Pflege mit dir geteilt? Der Pauschbetrag wird dann aufgeteilt.",
                                "How many other people shared the care with you? The lump sum is then divided.")],
             ask={"type": "number", "decimals": 0, "unit": T("Personen", "people"), "minimum": 0, "maximum": 10},
             fact="care.otherCarers", nxt="done"),
        node("done", [say("Danke, deine außergewöhnlichen Belastungen sind erfasst.", "Thanks, your extraordinary burdens are recorded.")], end="final"),
    ]
    return {
        "id": "burdens", "priority": "optional",
        "title": T("Krankheit, Behinderung und Pflege", "Illness, disability and care"),
        "description": T("Krankheitskosten, Behinderten- und Pflege-Pauschbetrag", "Medical costs, disability and care lump sums"),
        "start": "start", "nodes": nodes,
    }


def donations_task(law):
    y = law.year
    nodes = [
        node("start", [say(f"Hast du {y} an gemeinnützige Organisationen oder Parteien gespendet?",
                           f"Did you donate to charities or political parties in {y}?", help_id="donations")],
             ask=yes_no(), fact="donations.given",
             nxt=[when(eq("donations.given", True), "amount"), {"to": "done"}]),
        node("amount", [say("Wie viel hast du insgesamt gespendet? Bis 300 € genügt der Kontoauszug als Nachweis.",
                            "How much did you donate in total? Up to 300 € a bank statement is enough proof.")],
             ask=money(100000), fact="donations.amount", nxt="done"),
        node("done", [say("Danke für deine Angaben zu Spenden.", "Thanks for your answers about donations.")], end="final"),
    ]
    return {
        "id": "donations", "priority": "optional",
        "title": T("Spenden", "Donations"),
        "description": T("Spenden und Mitgliedsbeiträge", "Donations and membership fees"),
        "start": "start", "nodes": nodes,
    }


def household_task(law):
    y = law.year
    kinds = [
        ("minijob", "Minijob im Haushalt (z. B. Putzhilfe)", "Household mini-job (e.g. cleaner)", "household.minijob",
         "Wie viel hat dich der Minijob im Haushalt gekostet?", "How much did the household mini-job cost you?", 10000),
        ("services", "Haushaltsnahe Dienstleistungen (z. B. Gartenpflege, Treppenhausreinigung)",
         "Household services (e.g. gardening, stairwell cleaning)", "household.services",
         "Wie hoch waren die Arbeitskosten der Dienstleistungen laut Rechnung oder Nebenkostenabrechnung?",
         "What were the labour costs of the services according to invoices or the service charge statement?", 50000),
        ("craftsmen", "Handwerkerleistungen (z. B. Malerarbeiten, Reparaturen)", "Craftsmen's work (e.g. painting, repairs)",
         "household.craftsmen", "Wie hoch waren die Arbeitskosten der Handwerker (ohne Material)?",
         "What were the craftsmen's labour costs (without materials)?", 50000),
    ]
    keys = [k[0] for k in kinds]

    def after(index):
        return [when(contains("household.kinds", k), k) for k in keys[index:]] + [{"to": "end"}]

    nodes = [
        node("start", [say(f"Hast du {y} für Hilfe im Haushalt oder Handwerker bezahlt? 20 % der Arbeitskosten ziehen wir direkt von deiner Steuer ab.",
                           f"Did you pay for household help or craftsmen in {y}? 20 % of the labour costs come straight off your tax.",
                           help_id="household")],
             ask=yes_no(), fact="household.used",
             nxt=[when(eq("household.used", True), "kinds"), {"to": "end"}]),
        node("kinds", [say("Was davon trifft zu?", "Which of these apply?")],
             ask={"type": "multiSelect", "options": [option(de, en, k) for k, de, en, *_ in kinds]},
             fact="household.kinds", nxt=after(0)),
    ]
    for i, (k, _de, _en, fact, qde, qen, maximum) in enumerate(kinds):
        nodes.append(node(k, [say(qde, qen)], ask=money(maximum), fact=fact, nxt=after(i + 1)))
    nodes += [
        node("end", [], actions=[{"type": "client-end", "payload": {}}], nxt="done"),
        node("done", [say("Das war der letzte Abschnitt. Schau dir jetzt deine Erstattung in der Übersicht an!",
                          "That was the last section. Now have a look at your refund in the overview!")], end="final"),
    ]
    return {
        "id": "household", "priority": "optional",
        "title": T("Haushalt und Handwerker", "Household and craftsmen"),
        "description": T("Haushaltsnahe Dienstleistungen und Handwerkerleistungen", "Household services and craftsmen's work"),
        "start": "start", "nodes": nodes,
    }


def help_texts(law):
    return {
        "jointAssessment": {"heading": T("Zusammenveranlagung", "Joint assessment"),
                            "text": T("Bei der Zusammenveranlagung werden eure Einkommen addiert und halbiert besteuert (Splittingtarif).",
                                      "With joint assessment your incomes are added up and taxed as two halves (income splitting).")},
        "taxId": {"heading": T("Steuerliche Identifikationsnummer", "Tax identification number"),
                  "text": T("Die 11-stellige Nummer steht auf deiner Lohnsteuerbescheinigung und auf Schreiben des Finanzamts.",
                            "The 11-digit number is printed on your wage tax statement and on letters from the tax office.")},
        "payslip": {"heading": T("Lohnsteuerbescheinigung", "Wage tax statement"),
                    "text": T(f"Dein Arbeitgeber gibt sie dir nach Ende des Jahres {law.year}; sie steht oft auf der Dezember-Abrechnung.",
                              f"Your employer hands it to you after the end of {law.year}; it is often part of the December payslip.")},
        "commute": {"heading": T("Entfernungspauschale", "Distance allowance"),
                    "text": T(f"Maßgeblich ist die kürzeste Straßenverbindung. Ab dem 21. Kilometer gelten {law.far_rate} € je Kilometer.",
                              f"The shortest road route counts. From the 21st kilometre {law.far_rate.replace(',', '.')} € per kilometre apply.")},
        "homeOffice": {"heading": T("Homeoffice", "Home office"),
                       "text": T(f"Höchstens {law.home_office_max_days} Tage zu je {law.home_office_rate} € werden berücksichtigt.",
                                 f"At most {law.home_office_max_days} days of {law.home_office_rate} € each are counted.")},
        "workExpenses": {"heading": T("Werbungskosten", "Work expenses"),
                         "text": T(f"Der Arbeitnehmer-Pauschbetrag von {law.employee_lump_sum} € gilt automatisch; höhere Kosten lohnen sich einzeln.",
                                   f"The employee lump sum of {law.employee_lump_sum} € applies automatically; higher costs pay off itemised.")},
        "homeOfficeCommute": {"heading": T("Homeoffice und Arbeitsweg am selben Tag", "Home office and commute on the same day"),
                              "text": T("Seit 2023 zählt die Tagespauschale auch an Tagen mit Fahrt zur ersten Tätigkeitsstätte, wenn dir für die Arbeit zu Hause dauerhaft kein anderer Arbeitsplatz zur Verfügung steht (§ 4 Abs. 5 Nr. 6c EStG).",
                                        "Since 2023 the daily allowance also counts on days with a trip to the first place of work when no other workplace is permanently available for the work at home (§ 4 (5) no. 6c EStG).")},
        "children": {"heading": T("Kinder", "Children"),
                     "text": T(f"Kinder zählen bis 18, in Ausbildung bis 25, arbeitsuchend bis 21 und mit einer vor 25 eingetretenen Behinderung ohne Altersgrenze. Kindergeld {law.year}: {law.child_benefit} € im Monat für das erste Kind.",
                               f"Children count until 18, in training until 25, seeking work until 21 and with a disability that arose before 25 without age limit. Child benefit {law.year}: {law.child_benefit} € a month for the first child.")},
        "adultChild": {"heading": T("Volljährige Kinder", "Adult children"),
                       "text": T("Nach dem 18. Geburtstag zählt ein Kind nur in einer Ausbildung, als Arbeitsuchende(r) oder mit einer Behinderung (§ 32 Abs. 4 EStG).",
                                 "After the 18th birthday a child counts only in training, as a job seeker or with a disability (§ 32 (4) EStG).")},
        "childMonths": {"heading": T("Monate mit Anspruch", "Months of entitlement"),
                        "text": T("Für jeden Monat ohne Anspruch gibt es ein Zwölftel weniger der Freibeträge. Der Kindergeldbescheid der Familienkasse nennt die Monate.",
                                  "For each month without entitlement the allowances are a twelfth lower. The family office's child benefit notice names the months.")},
        "childAllowances": {"heading": T("Freibeträge für Kinder", "Allowances for children"),
                            "text": T(f"Kinderfreibetrag und Betreuungsfreibetrag zusammen {law.child_allowances} € je Kind und Jahr für beide Eltern; jeder Elternteil bekommt die Hälfte, wenn nichts übertragen ist.",
                                      f"Child allowance and care allowance together {law.child_allowances.replace('.', ',')} € per child and year for both parents; each parent gets half unless a half was transferred.")},
        "childcare": {"heading": T("Kinderbetreuungskosten", "Childcare costs"),
                      "text": T(f"Absetzbar sind {law.childcare_share} der Kosten, höchstens {law.childcare_cap} € je Kind, für Kinder unter 14 Jahren (§ 10 Abs. 1 Nr. 5 EStG).",
                                f"{law.childcare_share_en.capitalize()} of the costs are deductible, at most {law.childcare_cap.replace('.', ',')} € per child, for children under 14 (§ 10 (1) no. 5 EStG).")},
        "singleParent": {"heading": T("Alleinerziehende", "Single parents"),
                         "text": T(f"Der Entlastungsbetrag beträgt {law.single_parent_relief} € und 240 € für jedes weitere Kind, ein Zwölftel je Monat, in dem ein Kind bei dir gemeldet war (§ 24b EStG).",
                                   f"The relief is {law.single_parent_relief.replace('.', ',')} € and 240 € for each further child, a twelfth for each month in which a child was registered with you (§ 24b EStG).")},
        "benefits": {"heading": T("Lohnersatzleistungen", "Wage-replacement benefits"),
                     "text": T("Elterngeld, Arbeitslosengeld, Kranken- und Mutterschaftsgeld sind steuerfrei, werden aber für den Steuersatz auf dein übriges Einkommen mitgerechnet (§ 32b EStG).",
                               "Parental, unemployment, sickness and maternity benefit are tax-free but count for the tax rate on your other income (§ 32b EStG).")},
        "medicalCosts": {"heading": T("Krankheitskosten", "Medical costs"),
                         "text": T("Absetzbar ist, was über deine zumutbare Belastung hinausgeht; sie hängt von Einkünften, Familienstand und Kinderzahl ab (§ 33 EStG).",
                                   "What exceeds your reasonable own share is deductible; it depends on income, marital status and the number of children (§ 33 EStG).")},
        "disability": {"heading": T("Behinderten-Pauschbetrag", "Disability lump sum"),
                       "text": T("Bis 2020: 310 € bei einem Grad von 25 oder 30 bis 1.420 € bei 100, 3.700 € mit Merkzeichen H oder Bl; ein Grad von 20 zählt noch nicht (§ 33b EStG a. F.).",
                                 "Until 2020: 310 € for a degree of 25 or 30 up to 1,420 € for 100, 3,700 € with mark H or Bl; a degree of 20 does not count yet (§ 33b EStG old version).")
                       if law.old_disability_rules else
                       T("Seit 2021: 384 € bei einem Grad von 20 bis 2.840 € bei 100, 7.400 € mit Merkzeichen H, Bl oder TBl (§ 33b EStG).",
                         "Since 2021: 384 € for a degree of 20 up to 2,840 € for 100, 7,400 € with mark H, Bl or TBl (§ 33b EStG).")},
        "careLumpSum": {"heading": T("Pflege-Pauschbetrag", "Care lump sum"),
                        "text": T("Bis 2020: 924 € für die Pflege eines hilflosen Menschen (Merkzeichen H, Pflegegrad 4 oder 5); für die Pflegegrade 2 und 3 gibt es noch keinen Pauschbetrag (§ 33b Abs. 6 EStG a. F.).",
                                  "Until 2020: 924 € for caring for a helpless person (mark H, care grade 4 or 5); care grades 2 and 3 have no lump sum yet (§ 33b (6) EStG old version).")
                        if law.old_disability_rules else
                        T("600 € bei Pflegegrad 2, 1.100 € bei Pflegegrad 3, 1.800 € bei Pflegegrad 4 oder 5 oder Merkzeichen H (§ 33b Abs. 6 EStG).",
                          "600 € for care grade 2, 1,100 € for care grade 3, 1,800 € for care grade 4 or 5 or mark H (§ 33b (6) EStG).")},
        "donations": {"heading": T("Spenden", "Donations"),
                      "text": T("Absetzbar sind Spenden an steuerbegünstigte Organisationen bis 20 % deiner Einkünfte.",
                                "Donations to tax-privileged bodies are deductible up to 20 % of your income.")},
        "household": {"heading": T("Haushaltsnahe Leistungen", "Household services"),
                      "text": T("Nur Arbeitskosten zählen, bezahlt per Überweisung. Handwerker: bis 1.200 €, Dienstleistungen: bis 4.000 €, Minijob: bis 510 € Steuerermäßigung.",
                                "Only labour costs paid by bank transfer count. Craftsmen: up to 1,200 €, services: up to 4,000 €, mini-job: up to 510 € tax reduction.")},
    }


def year_content(year):
    law = Law(year)
    return {
        "year": year,
        "version": f"{year}.3",
        "title": T(f"Steuererklärung {year}", f"Tax return {year}"),
        "tasks": [intro_task(law), personal_task(law), children_task(law), work_task(law), benefits_task(law),
                  commute_task(law), home_office_task(law), expenses_task(law), insurance_task(law), burdens_task(law),
                  donations_task(law), household_task(law)],
        "help": help_texts(law),
        "autocomplete": {
            "tax-office": [{"value": v, "title": T(f"Finanzamt {name}", f"Tax office {name}"), "subTitle": T(state, state)}
                           for v, name, state in TAX_OFFICES],
        },
    }


SECTION_EMOJIS = {"intro": "👋", "personal": "🪪", "children": "👶", "work": "💼", "benefits": "🤝",
                  "commute": "🚗", "homeoffice": "🏠", "expenses": "🧾", "insurance": "☂️", "burdens": "🩺",
                  "donations": "🎁", "household": "🧹"}


# The closing card of a bot chat, by the year's state (the client picks one): the texts around the
# button that leads into the review, or to the sending when that is all that is left.
CHAT_END_STATES = {
    "editingPositive": {
        "emoji": "🎉", "title": T("Geschafft!", "Done!"),
        "text": T("Alle Fragen sind beantwortet. Das ist deine voraussichtliche Erstattung.",
                  "Every question is answered. That is your expected refund."),
        "actionText": T("Überprüfe jetzt deine Angaben und gib deine Steuererklärung ab.",
                        "Now check your answers and file your tax return."),
        "buttonText": T("Steuererklärung abschließen", "Finish tax return"),
    },
    "editingNeutral": {
        "emoji": "✅", "title": T("Alle Fragen beantwortet", "All questions answered"),
        "text": T("Deine Steuererklärung ist vollständig.", "Your tax return is complete."),
        "actionText": T("Überprüfe jetzt deine Angaben und gib deine Steuererklärung ab.",
                        "Now check your answers and file your tax return."),
        "buttonText": T("Steuererklärung abschließen", "Finish tax return"),
    },
    "editingAgain": {
        "emoji": "✏️", "title": T("Änderungen erfasst", "Changes recorded"),
        "text": T("Du hast eine bereits übermittelte Steuererklärung geändert.",
                  "You have changed a tax return that was already sent."),
        "actionText": T("Übermittle sie erneut, damit das Finanzamt die Änderungen erhält.",
                        "Send it again so that the tax office receives the changes."),
        "buttonText": T("Änderungen überprüfen", "Check changes"),
    },
    "pendingSubmission": {
        "emoji": "⏳", "title": T("Fast geschafft", "Almost there"),
        "text": T("Deine Steuererklärung wartet nur noch auf die Übermittlung.",
                  "Your tax return is only waiting to be sent."),
        "buttonText": T("Zur Übermittlung", "Go to sending"),
    },
    "done": {
        "emoji": "📬", "title": T("Übermittelt", "Sent"),
        "text": T("Deine Steuererklärung ist beim Finanzamt.", "Your tax return is with the tax office."),
        "buttonText": T("Zur Übersicht", "To the overview"),
    },
}


def legacy_chat(tasks):
    """Chains the tasks of a year into one bot chat: each task becomes a section, node ids are prefixed with
    it, and a task's closing message leads on to the next task; only the last one stays the chat's end."""
    nodes, sections = [], []
    for i, task in enumerate(tasks):
        tid = task["id"]
        sections.append({"id": tid, "title": task["title"], "description": task["description"],
                         "emoji": SECTION_EMOJIS[tid]})

        def rename(to, tid=tid):
            return f"{tid}.{to}"

        for n in task["nodes"]:
            n = dict(n, id=rename(n["id"]), section=tid)
            if isinstance(n.get("next"), str):
                n["next"] = rename(n["next"])
            elif "next" in n:
                n["next"] = [dict(e, to=rename(e["to"])) for e in n["next"]]
            if n.get("end") == "final" and i + 1 < len(tasks):
                del n["end"]
                n["next"] = f"{tasks[i + 1]['id']}.{tasks[i + 1]['start']}"
            elif n.get("end") == "final":
                n["states"] = CHAT_END_STATES
            nodes.append(n)
    return {"id": "chat", "intro": True, "priority": "required",
            "title": T("Steuererklärung", "Tax return"),
            "description": T("Der Chat zu deiner Steuererklärung", "The chat about your tax return"),
            "mandatoryReason": required("Ohne diese Angaben kann das Finanzamt deine Steuer nicht berechnen.",
                                        "The tax office cannot compute your tax without these answers."),
            "sections": sections, "start": f"{tasks[0]['id']}.{tasks[0]['start']}", "nodes": nodes}


def legacy_content(year):
    """A year of the bot generation: the same questions as a task-based year, asked in one chat."""
    law = Law(year)
    tasks = [intro_task(law), personal_task(law), children_task(law), work_task(law), benefits_task(law),
             commute_task(law)]
    if law.home_office:
        tasks.append(home_office_task(law))
    tasks += [expenses_task(law), insurance_task(law), burdens_task(law), donations_task(law),
              household_task(law)]
    content = year_content(year)
    del content["tasks"]
    return dict(content, legacy=True, version="1", bots=[legacy_chat(tasks)])


if __name__ == "__main__":
    for y in LEGACY_YEARS + YEARS:
        path = HERE / f"{y}.json"
        content = legacy_content(y) if y in LEGACY_YEARS else year_content(y)
        path.write_text(json.dumps(content, ensure_ascii=False, indent=1) + "\n", encoding="utf-8")
        print("wrote", path.name)
